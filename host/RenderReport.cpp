/*
 * Builds the two forms of a RenderReport: aligned text columns for standard error and a JSON
 * object. The text helpers give fixed-width fields, so the input and output figures line up side
 * by side. The JSON helpers turn every non-finite number into null, because JSON has no infinity
 * or NaN, and escape strings. Both report functions only read the report; realtimeFactor is worked
 * out from durationSeconds and processingSeconds each time it is asked for.
 */
#include "host/RenderReport.h"

#include <cmath>
#include <limits>

#include "host/Formatted.h"

namespace orvrender {

namespace {

// A nested object for one side. An unavailable loudness and a non-finite one both come out as null
// here; the report's loudness_available member tells them apart.
std::string jsonLevels(const LevelFigures& figures) {
    return "{\"sample_peak_dbfs\": " + jsonNumber(figures.samplePeakDb) +
           ", \"true_peak_dbtp\": " + jsonNumber(figures.truePeakDb) +
           ", \"integrated_lufs\": " + (figures.loudnessAvailable ? jsonNumber(figures.loudnessLufs) : "null") +
           ", \"non_finite_samples\": " + std::to_string(figures.nonFiniteSamples) + "}";
}

// The cast to long long makes the value match %lld whatever type int64_t is on the platform.
std::string nonFiniteText(int64_t count) { return formatted("%lld non-finite", static_cast<long long>(count)); }

}  // namespace

// Eight characters with a sign, so the columns stay aligned: -1.5 gives "   -1.50 dBFS", and
// silence (-inf) gives "    -inf dBFS".
std::string levelText(double value, const char* unit) {
    if (!std::isfinite(value)) return formatted("%8s %s", "-inf", unit);
    return formatted("%+8.2f %s", value, unit);
}

std::string loudnessText(const LevelFigures& figures) {
    return figures.loudnessAvailable ? levelText(figures.loudnessLufs, "LUFS") : formatted("%8s %s", "n/a", "LUFS");
}

// An infinite factor comes from a processing time of zero, which is too little to measure.
std::string realtimeText(double factor) {
    return std::isfinite(factor) ? formatted("%.1f x realtime", factor) : std::string("too short to time");
}

// Six decimals, e.g. -0.5 gives -0.500000; NaN and both infinities become null.
std::string jsonNumber(double value) { return std::isfinite(value) ? formatted("%.6f", value) : "null"; }

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += formatted("\\u%04x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// For example, 10 s of audio processed in 0.5 s gives 20. Zero processing time gives infinity,
// which shows as "too short to time" or as null.
double RenderReport::realtimeFactor() const {
    return processingSeconds > 0.0 ? durationSeconds() / processingSeconds : std::numeric_limits<double>::infinity();
}

std::string reportText(const RenderReport& r) {
    std::string text = r.inputPath + " -> " + r.outputPath + " through " + r.effectName + "\n";
    // Any channel count other than 1 reads as stereo; the reader accepts only mono and stereo
    // files.
    text += formatted("  duration     %.3f s at %d Hz, %s input, %d-sample blocks, %s\n", r.durationSeconds(),
                      r.sampleRate, r.inputChannels == 1 ? "mono" : "stereo", r.blockSize,
                      r.doublePrecision ? "64-bit" : "32-bit");
    text += formatted("  latency      %d samples (%s)\n", r.latency,
                      r.latencyCompensated ? "compensated" : "kept in the output");
    text += formatted("                  input       output\n");
    text += "  sample peak  " + levelText(r.input.samplePeakDb, "dBFS") + "  " + levelText(r.output.samplePeakDb, "dBFS") + "\n";
    text += "  true peak    " + levelText(r.input.truePeakDb, "dBTP") + "  " + levelText(r.output.truePeakDb, "dBTP") + "\n";
    text += "  loudness     " + loudnessText(r.input) + "  " + loudnessText(r.output) +
            (r.inputDualMono() ? "  (input: mono measured as dual mono)" : "") + "\n";
    // This note depends on the input side alone.
    if (!r.input.loudnessAvailable)
        text += formatted("               (no loudness below %d Hz)\n", kLowestLoudnessRate);
    // Printed only when either side had any NaN or infinite samples.
    if (r.input.nonFiniteSamples > 0 || r.output.nonFiniteSamples > 0)
        text += "  samples      " + nonFiniteText(r.input.nonFiniteSamples) + "  " + nonFiniteText(r.output.nonFiniteSamples) +
                " (measured as silence)\n";
    text += "  speed        " + realtimeText(r.realtimeFactor()) + "\n";
    return text;
}

// Inner lines get indent + 2 spaces and the closing brace gets indent, so the object can sit
// inside a larger document. The opening brace gets no pad, because the caller writes it after its
// own text. With indent 2, the members start at column 4.
std::string reportJson(const RenderReport& r, int indent) {
    const std::string pad(static_cast<size_t>(indent), ' ');
    const std::string in = pad + "  ";
    std::string json = "{\n";
    json += in + "\"input_file\": " + jsonString(r.inputPath) + ",\n";
    json += in + "\"output_file\": " + jsonString(r.outputPath) + ",\n";
    json += in + "\"plugin\": " + jsonString(r.pluginPath) + ",\n";
    json += in + "\"effect\": " + jsonString(r.effectName) + ",\n";
    json += in + "\"duration_seconds\": " + jsonNumber(r.durationSeconds()) + ",\n";
    json += in + "\"frames\": " + std::to_string(r.frames) + ",\n";
    json += in + "\"sample_rate\": " + std::to_string(r.sampleRate) + ",\n";
    json += in + "\"input_channels\": " + std::to_string(r.inputChannels) + ",\n";
    json += in + "\"input_loudness_mode\": " + (r.inputDualMono() ? "\"dual-mono\"" : "\"stereo\"") + ",\n";
    json += in + "\"loudness_available\": " + (r.input.loudnessAvailable ? "true" : "false") + ",\n";
    json += in + "\"block_size\": " + std::to_string(r.blockSize) + ",\n";
    json += in + "\"double_precision\": " + (r.doublePrecision ? "true" : "false") + ",\n";
    json += in + "\"latency_samples\": " + std::to_string(r.latency) + ",\n";
    json += in + "\"latency_compensated\": " + (r.latencyCompensated ? "true" : "false") + ",\n";
    json += in + "\"input\": " + jsonLevels(r.input) + ",\n";
    json += in + "\"output\": " + jsonLevels(r.output) + ",\n";
    json += in + "\"processing_seconds\": " + jsonNumber(r.processingSeconds) + ",\n";
    // The last member has no trailing comma, as JSON requires.
    json += in + "\"realtime_factor\": " + jsonNumber(r.realtimeFactor()) + "\n";
    return json + pad + "}";
}

}  // namespace orvrender
