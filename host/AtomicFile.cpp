/*
 * Writes each output through a temporary file beside its target, created with mkostemp and renamed
 * over the target on commit. PendingOutputs holds several such files so that all are flushed
 * before any is renamed. Signals are held while a temporary is created and listed, and the
 * destructor removes a temporary that was never committed. readWholeFile and sameFile are helpers
 * that report failures as RenderErrors.
 */
#include "host/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/RenderError.h"

namespace orvrender {

namespace {

std::string reason() { return std::strerror(errno); }

// Reads the umask by setting it to 0 and restoring it at once. With umask 022 the result is 0644,
// the mode a plain open with 0666 would give.
mode_t defaultFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Examples: "take.wav" gives ".", "/take.wav" gives "/", and "out/take.wav" gives "out".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// No interruption between creating the temporary file and listing it for removal.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        // Only the calling thread's mask changes; previous_ keeps the old mask for the destructor.
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    // Empty names, names ending in a slash and existing folders are rejected before any file is
    // made.
    if (target_.empty() || target_.back() == '/' || isFolder(target_))
        throw RenderError("cannot create " + target_ + ": it is a folder");
    const std::string folder = folderOf(target_);
    // The root folder is written as nothing, so the pattern is "/.orvmorix-XXXXXX" rather than one
    // with a doubled slash.
    std::string pattern = (folder == "/" ? "" : folder) + "/.orvmorix-XXXXXX";
    SignalsHeld held;
    descriptor_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) throw RenderError("cannot create " + target_ + ": " + reason());
    temporary_ = pattern;
    // The destructor never runs for a throwing constructor, so if listing fails, the new temporary
    // is closed and removed here before the error goes on.
    try {
        listed_ = std::make_unique<ListedTemporary>(temporary_);
    } catch (...) {
        closeDescriptor();
        unlink(temporary_.c_str());
        throw;
    }
    // mkostemp creates the file with mode 0600; this widens it to the mode an ordinary new file
    // would get.
    fchmod(descriptor_, defaultFileMode());
}

AtomicFile::~AtomicFile() {
    closeDescriptor();
    if (!committed_) unlink(temporary_.c_str());
}

void AtomicFile::write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        // A write cut short by a signal is retried, a partial write continues from done, and a
        // write of 0 bytes counts as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw RenderError("cannot write " + target_ + ": " + reason());
        done += static_cast<size_t>(n);
    }
}

void AtomicFile::finish() {
    if (descriptor_ < 0) return;
    const bool failed = fsync(descriptor_) != 0 || close(descriptor_) != 0;
    // Cleared whatever happened, so a second call, such as the one inside commit, returns at once.
    descriptor_ = -1;
    if (failed) throw RenderError("cannot write " + target_ + ": " + reason());
}

void AtomicFile::commit() {
    finish();
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw RenderError("cannot write " + target_ + ": " + reason());
    committed_ = true;
    // committed_ keeps the destructor from unlinking. After the rename the temporary name no
    // longer exists, so its listing is dropped.
    listed_.reset();
}

void AtomicFile::closeDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
}

AtomicFile& PendingOutputs::open(const std::string& target, const std::string& what) {
    try {
        // Files are held by unique_ptr, so the returned reference stays valid when later opens
        // grow the vector.
        files_.push_back({std::make_unique<AtomicFile>(target), what});
    } catch (const RenderError& error) {
        throw RenderError(what.empty() ? error.what() : what + ": " + error.what());
    }
    return *files_.back().file;
}

void PendingOutputs::commitAll() {
    // Every write error shows before any file is put in place.
    for (const bool renaming : {false, true}) {
        for (Pending& pending : files_) {
            try {
                renaming ? pending.file->commit() : pending.file->finish();
            } catch (const RenderError& error) {
                throw RenderError(pending.what.empty() ? error.what() : pending.what + ": " + error.what());
            }
        }
    }
}

std::vector<uint8_t> readWholeFile(const std::string& path, const std::string& what) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw RenderError("cannot read " + what + " " + path + ": " + reason());
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = read(descriptor, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The reason is taken before close, which may change errno.
            const std::string why = reason();
            close(descriptor);
            throw RenderError("cannot read " + what + " " + path + ": " + why);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(descriptor);
    return bytes;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace orvrender
