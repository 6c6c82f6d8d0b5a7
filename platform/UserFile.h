#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::userfile {

// Why a file the user chose could not be read or written, as far as the system tells.
enum class FileProblem {
    none,
    notFound,       // no file of that name
    folderMissing,  // the folder it should be in does not exist
    accessDenied,   // no permission, or the file or disk is read-only
    diskFull,       // no room left (or the file grew past the user's size limit)
    nameTooLong,
    notAFile,       // a folder or device in the file's place
    tooLarge,       // larger than the reader accepts
    wrongContent,   // read, but not data of the kind asked for (set by the callers)
    failed,         // anything else
};

struct ReadResult {
    std::vector<uint8_t> bytes;
    FileProblem problem = FileProblem::none;
};

// The whole content of a regular file (UTF-8 path), opened for reading only. Never waits for a pipe
// or device in the file's place.
ReadResult readFile(const std::string& path, size_t maxBytes);

// Writes the bytes to a new temporary file beside `path`, flushes it to disk and renames it over
// `path`: a failure at any step leaves the old file as it was and no temporary behind. A read-only
// file is not replaced.
FileProblem replaceFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace orv::userfile
