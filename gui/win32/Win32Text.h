#pragma once

#include <string>

namespace orv {

// The toolkit's UTF-8 and the UTF-16 of the wide Windows functions.
std::wstring toUtf16(const std::string& utf8);
std::string toUtf8(const wchar_t* wide, size_t count);
std::string toUtf8(const std::wstring& wide);

}  // namespace orv
