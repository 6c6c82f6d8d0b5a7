/*
 * Runs the renderer's --demo mode into a scratch folder and checks what it writes: a stereo input
 * a few seconds long, two outputs of the same length and rate rendered with Oversample off and on,
 * the summary rows on stderr, and the levels in the JSON report. A second test checks that the
 * three files are byte-identical across two runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"

namespace rendertest {
namespace {

// "Default" sets a 0 dB ceiling with "Oversample" off; the second render turns it on.
TEST(Demo, RendersDefaultWithAndWithoutInterSampleDetectionSideBySide) {
    ScratchFolder folder;
    const std::string demo = folder.path("demo");
    const std::string json = folder.path("demo.json");
    const RunResult run = runRenderer({"--demo", demo, "--json", json});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* row : {"sample peak", "true peak", "loudness", "x realtime", "Oversample on"})
        EXPECT_NE(run.err.find(row), std::string::npos) << row << " in\n" << run.err;

    const Sound in = readSound(demo + "/demo-input.wav");
    EXPECT_EQ(in.channels, 2);
    EXPECT_GE(in.frames(), 3 * in.sampleRate) << "a few seconds";
    for (const char* name : {"/demo-output.wav", "/demo-output-oversampled.wav"}) {
        const Sound out = readSound(demo + name);
        EXPECT_EQ(out.frames(), in.frames()) << name;
        EXPECT_EQ(out.sampleRate, in.sampleRate) << name;
    }
    EXPECT_NE(readBytes(demo + "/demo-output.wav"), readBytes(demo + "/demo-output-oversampled.wav"));

    const std::string report = readText(json);
    const size_t second = report.find("\"oversampled\"");
    ASSERT_NE(second, std::string::npos) << report;
    // reportLevels takes the first matching object, so the report is split at the "oversampled"
    // key to read each render's output levels from its own part.
    const std::string plainPart = report.substr(0, second), oversampledPart = report.substr(second);
    const auto input = reportLevels(plainPart, "input");
    // 20·log10(2) ≈ 6.02 dBFS, an input sample peak of twice full scale.
    EXPECT_NEAR(*input.at("sample_peak_dbfs"), 20.0 * std::log10(2.0), 1e-3) << "+6 dBFS, loud enough to need limiting";
    EXPECT_GT(*input.at("integrated_lufs"), -14.0);
    const auto plain = reportLevels(plainPart, "output"), oversampled = reportLevels(oversampledPart, "output");
    // The 1e-3 dB margin allows for rounding just above the 0 dB ceiling.
    for (const auto* levels : {&plain, &oversampled}) EXPECT_LE(*levels->at("sample_peak_dbfs"), 1e-3) << "under the ceiling";
    // The 0.5 dBTP line separates the two renders: only with Oversample on are inter-sample peaks
    // held near the ceiling.
    EXPECT_GT(*plain.at("true_peak_dbtp"), 0.5) << "sample peaks limited, inter-sample peaks pass";
    EXPECT_LT(*oversampled.at("true_peak_dbtp"), 0.5) << "within the interpolator's tolerance of the ceiling";
}

TEST(Demo, IsTheSameOnEveryRun) {
    ScratchFolder folder;
    ASSERT_EQ(runRenderer({"--demo", folder.path("a"), "--quiet"}).status, 0);
    ASSERT_EQ(runRenderer({"--demo", folder.path("b"), "--quiet"}).status, 0);
    EXPECT_EQ(readBytes(folder.path("a/demo-input.wav")), readBytes(folder.path("b/demo-input.wav")));
    EXPECT_EQ(readBytes(folder.path("a/demo-output.wav")), readBytes(folder.path("b/demo-output.wav")));
    EXPECT_EQ(readBytes(folder.path("a/demo-output-oversampled.wav")), readBytes(folder.path("b/demo-output-oversampled.wav")));
}

}  // namespace
}  // namespace rendertest
