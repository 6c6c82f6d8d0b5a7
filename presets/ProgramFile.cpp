/*
 * Reads and writes preset and bank files through userfile, capping reads at kMaxProgramFileBytes.
 */
#include "presets/ProgramFile.h"

namespace orv {

std::optional<std::vector<uint8_t>> readProgramFile(const std::string& path, FileProblem* problem) {
    userfile::ReadResult read = userfile::readFile(path, kMaxProgramFileBytes);
    // On success this reports FileProblem::none.
    if (problem) *problem = read.problem;
    if (read.problem != FileProblem::none) return std::nullopt;
    return std::move(read.bytes);
}

FileProblem writeProgramFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return userfile::replaceFile(path, bytes.data(), bytes.size());
}

}  // namespace orv
