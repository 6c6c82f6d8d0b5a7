#include "platform/UserFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/posix/AtomicFile.h"

namespace orv::userfile {

namespace {

// Permission bits of a file that did not exist before.
constexpr int kNewFileMode = 0644;

FileProblem problemOf(int error, bool writing) {
    switch (error) {
        case ENOENT: return writing ? FileProblem::folderMissing : FileProblem::notFound;
        case ENOTDIR: return FileProblem::folderMissing;
        case EACCES:
        case EPERM:
        case EROFS: return FileProblem::accessDenied;
        case ENOSPC:
        case EDQUOT: return FileProblem::diskFull;
        case EFBIG: return writing ? FileProblem::diskFull : FileProblem::tooLarge;
        case ENAMETOOLONG: return FileProblem::nameTooLong;
        case EISDIR:
        case ENODEV:
        case ENXIO: return FileProblem::notAFile;
        default: return FileProblem::failed;
    }
}

bool isWriteProtected(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// A link is followed, so that saving replaces the file it points to rather than the link.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

}  // namespace

ReadResult readFile(const std::string& path, size_t maxBytes) {
    ReadResult result;
    errno = 0;
    if (std::optional<std::vector<uint8_t>> bytes = posixfs::readFile(path, maxBytes)) {
        result.bytes = std::move(*bytes);
    } else {
        result.problem = problemOf(errno, false);
    }
    return result;
}

FileProblem replaceFile(const std::string& path, const uint8_t* data, size_t size) {
    const std::string target = resolvedTarget(path);
    const size_t split = target.find_last_of('/');
    const std::string folder = split == std::string::npos ? "." : split == 0 ? "/" : target.substr(0, split);
    const std::string name = split == std::string::npos ? target : target.substr(split + 1);
    if (name.empty()) return FileProblem::notAFile;
    if (name.size() > NAME_MAX) return FileProblem::nameTooLong;

    // Renaming over a file needs only the folder's permission: the file's own is asked too, so a
    // write-protected file stays as it is. A file or folder with every write bit off is left alone
    // even by a user whom the system would let write.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return problemOf(errno, true);
    if (!S_ISDIR(st.st_mode)) return FileProblem::folderMissing;
    if (isWriteProtected(folder, st)) return FileProblem::accessDenied;
    int mode = kNewFileMode;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return FileProblem::notAFile;
        if (isWriteProtected(target, st)) return FileProblem::accessDenied;
        mode = static_cast<int>(st.st_mode & 07777);
    }
    errno = 0;
    return posixfs::replaceFile(folder, name, data, size, mode) ? FileProblem::none : problemOf(errno, true);
}

}  // namespace orv::userfile
