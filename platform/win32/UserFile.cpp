/*
 * Reads and replaces user-chosen files on Windows through the wide file functions. Both entry
 * points turn the UTF-8 path into UTF-16 with widePath and map a failing call's last error to a
 * FileProblem with problemOf. readFile refuses folders and non-disk files, then reads at most the
 * size the system reports, up to maxBytes. replaceFile writes a uniquely named temporary beside
 * the target, flushes it and moves it over the target. Handle keeps the last error across its
 * close, so the failing step's cause is what gets reported.
 */
#include "platform/UserFile.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/win32/WideText.h"

namespace orv::userfile {

namespace {

// A missing file counts as a missing folder when writing, since the file is being created there;
// every code not listed becomes failed.
FileProblem problemOf(DWORD error, bool writing) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND: return writing ? FileProblem::folderMissing : FileProblem::notFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH: return FileProblem::folderMissing;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return FileProblem::accessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return FileProblem::diskFull;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW: return FileProblem::nameTooLong;
        default: return FileProblem::failed;
    }
}

// The UTF-16 path; a long absolute one gets the prefix that lifts the 260-character limit of the
// wide file functions, which accept only backslashes after it.
std::wstring widePath(const std::string& utf8) {
    std::wstring path = win32::widen(utf8);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    if (path.size() < MAX_PATH - 14 || path.rfind(L"\\\\?\\", 0) == 0) return path;
    if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
    // A network path \\server\share becomes \\?\UNC\server\share: its two leading backslashes are
    // replaced, not kept.
    if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
    return path;
}

// Closes the handle on every way out, keeping the last error of the step that failed.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    // Marks the handle invalid after closing, so the destructor does not close it a second time
    // after an early close.
    void close() {
        if (!valid()) return;
        const DWORD saved = GetLastError();
        CloseHandle(h_);
        SetLastError(saved);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

bool writeAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        // A DWORD count cannot hold every size_t, so large buffers go in chunks of at most
        // 0x10000000 bytes; a zero-byte write counts as failure so the loop cannot spin.
        const DWORD chunk = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

ReadResult readFile(const std::string& path, size_t maxBytes) {
    ReadResult result;
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // Checked before opening, so a folder is reported as notAFile rather than through the open's
    // error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.problem = FileProblem::notAFile;
        return result;
    }
    // Other programs may keep reading and writing meanwhile; a file that shrinks is handled by the
    // short-read break below.
    Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        result.problem = problemOf(GetLastError(), false);
        return result;
    }
    LARGE_INTEGER size{};
    // Pipes and character devices report other types and are refused before any read could wait on
    // them.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        result.problem = FileProblem::notAFile;
    } else if (!GetFileSizeEx(file.get(), &size)) {
        result.problem = problemOf(GetLastError(), false);
    } else if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        result.problem = FileProblem::tooLarge;
    } else {
        result.bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (done < result.bytes.size()) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(result.bytes.size() - done);
            if (!ReadFile(file.get(), result.bytes.data() + done, want, &got, nullptr)) {
                result.problem = problemOf(GetLastError(), false);
                break;
            }
            if (got == 0) break;  // shorter than it said: what is there
            done += got;
        }
        result.bytes.resize(done);
    }
    // On any problem the caller gets no partial data.
    if (result.problem != FileProblem::none) result.bytes.clear();
    return result;
}

FileProblem replaceFile(const std::string& path, const uint8_t* data, size_t size) {
    const std::wstring target = widePath(path);
    const size_t split = target.find_last_of(L'\\');
    const std::wstring folder = split == std::wstring::npos ? std::wstring() : target.substr(0, split + 1);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A missing target is fine, since the move creates it; a read-only one is refused before any
    // temporary exists.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileProblem::notAFile;
        if (attributes & FILE_ATTRIBUTE_READONLY) return FileProblem::accessDenied;
    }
    // Process id plus a counter shared by all threads keeps concurrent savers from colliding; a
    // name already taken is skipped, up to 64 tries.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::wstring temp = folder + L".orv-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++serial) + L".tmp";
        // CREATE_NEW never opens an existing file, and sharing 0 keeps other opens away from the
        // half-written temporary.
        Handle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return problemOf(error, true);
        }
        // Flushed before the move so the target never names unwritten data; the handle is closed
        // first because the temporary was opened without sharing.
        bool done = writeAll(file.get(), data, size) && FlushFileBuffers(file.get());
        file.close();
        done = done && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (done) return FileProblem::none;
        // Read before DeleteFileW can overwrite it, so the reported problem is that of the failing
        // step.
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        return problemOf(error, true);
    }
    return FileProblem::failed;
}

}  // namespace orv::userfile
