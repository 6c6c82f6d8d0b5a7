// --demo: the built-in programme rendered twice, with "Default" (sample-peak limiting) and
// with "Default" and "Oversample" on (inter-sample peaks too), reported side by side so the
// difference in true peak and in speed shows.
#pragma once

#include <ostream>
#include <string>

#include "host/RenderOptions.h"

namespace orvrender {

inline constexpr const char* kDemoInputName = "demo-input.wav";
inline constexpr const char* kDemoOutputName = "demo-output.wav";
inline constexpr const char* kDemoOversampledName = "demo-output-oversampled.wav";

void runDemo(const RenderOptions& options, const std::string& pluginPath, std::ostream& report);

}  // namespace orvrender
