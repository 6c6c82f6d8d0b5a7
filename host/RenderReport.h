// What a render measured, as text for standard error and as JSON.
#pragma once

#include <cstdint>
#include <string>

#include "host/SignalMeter.h"

namespace orvrender {

struct RenderReport {
    std::string inputPath;
    std::string outputPath;
    std::string pluginPath;
    std::string effectName;
    int sampleRate = 0;
    int inputChannels = 0;
    int64_t frames = 0;  // of the input, and of the output when latency is compensated
    int32_t blockSize = 0;
    bool doublePrecision = false;
    int32_t latency = 0;
    bool latencyCompensated = true;
    LevelFigures input{};
    LevelFigures output{};
    double processingSeconds = 0.0;  // CPU time spent inside the plug-in's process calls

    double durationSeconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    // Seconds of audio per CPU second; infinite when too little was processed to time.
    double realtimeFactor() const;
    // A mono input feeds both plug-in inputs and is measured so, as two equal channels.
    bool inputDualMono() const { return inputChannels == 1; }
};

std::string reportText(const RenderReport& report);
// One JSON object; `indent` spaces before each of its inner lines' two.
std::string reportJson(const RenderReport& report, int indent = 0);

// Text pieces the other reports share.
std::string levelText(double value, const char* unit);
std::string loudnessText(const LevelFigures& figures);
std::string realtimeText(double factor);
std::string jsonString(const std::string& text);
std::string jsonNumber(double value);

}  // namespace orvrender
