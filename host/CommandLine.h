// Turns the command line into RenderOptions; every mistake becomes a UsageError.
#pragma once

#include <string>
#include <vector>

#include "host/RenderOptions.h"

namespace orvrender {

// The product's version, set once in the top-level CMakeLists.txt.
inline constexpr const char* kVersion = ORV_VERSION;

RenderOptions parseCommandLine(const std::vector<std::string>& arguments);

// Every option the command line knows, as typed.
std::vector<std::string> optionNames();

// The text --help prints.
std::string helpText();

}  // namespace orvrender
