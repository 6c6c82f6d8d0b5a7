/*
 * Moves UTF-8 text to and from the Windows clipboard as CF_UNICODETEXT, converting with toUtf16
 * and toUtf8. Both calls open the clipboard through a retrying helper and close it again before
 * returning.
 */
#include "gui/win32/Win32Clipboard.h"

#include <cstring>

#include "gui/win32/Win32Text.h"

namespace orv::Win32Clipboard {
namespace {

constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryMs = 10;

// Up to 10 tries 10 ms apart, about 100 ms in all, before giving up.
bool open(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(kOpenRetryMs);
    }
    return false;
}

}  // namespace

bool setText(HWND owner, const std::string& utf8) {
    const std::wstring wide = toUtf16(utf8);
    // The extra unit holds the terminating zero, which is copied along with the text.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (!memory) return false;
    void* bytes = GlobalLock(memory);
    std::memcpy(bytes, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    if (!open(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it takes it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // If SetClipboardData refused the block, it is still ours to free.
    if (!taken) GlobalFree(memory);
    return taken;
}

std::string text(HWND owner) {
    // The format is checked without opening, so no time is spent retrying when there is no text.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !open(owner)) return {};
    std::string utf8;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(memory))) {
            // Up to the terminating zero, never past the block.
            const size_t capacity = GlobalSize(memory) / sizeof(wchar_t);
            size_t count = 0;
            while (count < capacity && wide[count] != L'\0') ++count;
            utf8 = toUtf8(wide, count);
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return utf8;
}

}  // namespace orv::Win32Clipboard
