/*
 * Checks each backslash-separated piece of a key path with isPlainName, and compares names by
 * folding only A to Z. The results therefore never depend on the locale.
 */
#include "platform/SettingsNames.h"

#include <algorithm>

namespace orv::settings {

namespace {

// Only ASCII, whose case folding every system agrees on.
bool isPrintableAscii(char c) { return c >= 0x20 && c <= 0x7e; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool isPlainName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           std::all_of(name.begin(), name.end(), isPrintableAscii);
}

// An empty piece fails: a leading, trailing or doubled backslash is rejected. For example, A\B
// passes and A\\B fails.
bool isValidKeyPath(const char* key) {
    if (!key) return false;
    std::string_view rest(key);
    for (;;) {
        const size_t end = rest.find('\\');
        if (!isPlainName(rest.substr(0, end))) return false;
        if (end == std::string_view::npos) return true;
        rest.remove_prefix(end + 1);
    }
}

bool isValidValueName(const char* name) { return name && isPlainName(name); }

// The lengths are compared first, so std::equal never reads past the end of b.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace orv::settings
