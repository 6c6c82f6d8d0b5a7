#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserFile.h"

namespace orv {

using userfile::FileProblem;

// Preset and bank files are read whole; anything larger than this is not one of them.
inline constexpr size_t kMaxProgramFileBytes = 1u << 20;

// The whole content of a file opened for reading only (a read-only file loads too); nothing when
// it cannot be opened or read, or is larger than kMaxProgramFileBytes. `problem` says why.
std::optional<std::vector<uint8_t>> readProgramFile(const std::string& path, FileProblem* problem = nullptr);

// Replaces the file with the bytes through a temporary beside it, so a failed write leaves the old
// file whole. FileProblem::none when written.
FileProblem writeProgramFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace orv
