#pragma once

#include <windows.h>

#include <string>

namespace orv {

// The Windows clipboard's text (CF_UNICODETEXT) as UTF-8. Another program may hold the clipboard
// open for a moment: both wait a short, bounded time for it.
namespace Win32Clipboard {

bool setText(HWND owner, const std::string& utf8);
// Empty when the clipboard holds no text or stays busy.
std::string text(HWND owner);

}  // namespace Win32Clipboard
}  // namespace orv
