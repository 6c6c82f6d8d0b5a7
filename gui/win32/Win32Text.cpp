/*
 * Converts between the toolkit's UTF-8 strings and the UTF-16 of the wide Windows functions: each
 * direction first asks for the needed length, then converts into a buffer of exactly that size.
 */
#include "gui/win32/Win32Text.h"

#include <windows.h>

namespace orv {

std::wstring toUtf16(const std::string& utf8) {
    // An empty input returns early, since the measuring call reports 0 for it just as it does for
    // a failure.
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // If the measuring call fails, the length is 0 and the result is an empty string.
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string toUtf8(const wchar_t* wide, size_t count) {
    if (count == 0) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string toUtf8(const std::wstring& wide) { return toUtf8(wide.data(), wide.size()); }

}  // namespace orv
