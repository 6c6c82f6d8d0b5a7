// Memory seen at two addresses: the plug-in writes through one view while the test watches the
// other. The watching reads happen at addresses the plug-in never touches, so a race detector
// sees no shared access, and the test learns what a block has written so far without a call
// into the plug-in.
#pragma once

#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace orvtest {

template <typename Sample>
class MirroredMemory {
public:
    explicit MirroredMemory(size_t count) : count_(count), bytes_(count * sizeof(Sample)) {
#if defined(_WIN32)
        mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(bytes_),
                                      nullptr);
        if (!mapping_) return;
        data_ = static_cast<Sample*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, bytes_));
        mirror_ = static_cast<const Sample*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, bytes_));
#else
        const int fd = ::memfd_create("orv-mirrored", MFD_CLOEXEC);
        if (fd < 0) return;
        if (::ftruncate(fd, static_cast<off_t>(bytes_)) == 0) {
            void* data = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            void* mirror = ::mmap(nullptr, bytes_, PROT_READ, MAP_SHARED, fd, 0);
            if (data != MAP_FAILED) data_ = static_cast<Sample*>(data);
            if (mirror != MAP_FAILED) mirror_ = static_cast<const Sample*>(mirror);
        }
        ::close(fd);
#endif
    }
    ~MirroredMemory() {
#if defined(_WIN32)
        if (data_) UnmapViewOfFile(data_);
        if (mirror_) UnmapViewOfFile(mirror_);
        if (mapping_) CloseHandle(mapping_);
#else
        if (data_) ::munmap(data_, bytes_);
        if (mirror_) ::munmap(const_cast<Sample*>(mirror_), bytes_);
#endif
    }
    MirroredMemory(const MirroredMemory&) = delete;
    MirroredMemory& operator=(const MirroredMemory&) = delete;

    bool valid() const { return data_ && mirror_; }
    size_t size() const { return count_; }
    // The view handed to the plug-in.
    Sample* data() { return data_; }
    // What the other view holds at this moment.
    Sample watch(size_t index) const { return static_cast<const volatile Sample*>(mirror_)[index]; }

private:
    size_t count_;
    size_t bytes_;
    Sample* data_ = nullptr;
    const Sample* mirror_ = nullptr;
#if defined(_WIN32)
    HANDLE mapping_ = nullptr;
#endif
};

}  // namespace orvtest
