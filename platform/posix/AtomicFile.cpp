#include "platform/posix/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orv::posixfs {

namespace {

// Characters of the target's name kept in its temporary's: with the dot and the six-letter
// suffix it stays below the usual 255-byte name limit.
constexpr size_t kTempNameStem = 200;

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Closes the descriptor on every path out of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // Keeps errno, so a failure's cause survives the clean-up.
    ~FileDescriptor() {
        if (fd_ < 0) return;
        const int saved = errno;
        ::close(fd_);
        errno = saved;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the last writes reached the file.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

bool makeFolders(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    return isFolder(folder);
}

bool replaceFile(const std::string& folder, const std::string& name, const uint8_t* data, size_t size, int mode) {
    // A hidden, uniquely named temporary: two writers never share one. The name is cut so that the
    // temporary's stays within the system's limit even for the longest file name.
    std::string temp = folder + "/." + name.substr(0, kTempNameStem) + ".XXXXXX";
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) return false;
    const bool written = (mode < 0 || ::fchmod(fd.get(), static_cast<mode_t>(mode)) == 0) &&
                         writeAll(fd.get(), data, size) && ::fsync(fd.get()) == 0;
    if (!fd.close() || !written || ::rename(temp.c_str(), (folder + "/" + name).c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes) {
    // Opened without blocking and checked before any read: a named pipe or a device in a file's
    // place would otherwise hold the caller until some other program writes to it.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof(block));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            errno = EFBIG;
            return std::nullopt;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    return bytes;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace orv::posixfs
