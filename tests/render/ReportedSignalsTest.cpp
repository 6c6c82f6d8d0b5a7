// What the report says of signals that are easy to misread: non-finite samples, mono input,
// rates too low for a loudness measurement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RenderTestSupport.h"

namespace rendertest {
namespace {

struct Rendered {
    RunResult run;
    std::string json;
};

// Writes the sound into a fresh scratch folder, renders it with a JSON report, and reads the
// report back before returning, because the folder and all its files are removed when `folder`
// goes out of scope at the end of this function.
Rendered render(const Sound& sound) {
    ScratchFolder folder;
    writeSound(folder.path("in.wav"), sound);
    Rendered rendered;
    rendered.run = runRenderer({"--json", folder.path("r.json"), folder.path("in.wav"), folder.path("out.wav")});
    rendered.json = readText(folder.path("r.json"));
    return rendered;
}

TEST(ReportedSignals, NonFiniteSamplesAreCountedAndTheRestIsMeasured) {
    Sound sound = sine(2, 3 * 44100, 997.0, 0.1);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The indices are into interleaved samples, so 1000 and 1001 are both channels of frame 500
    // and 50001 is channel 1 of frame 25000; five samples in all, which is the count checked
    // below.
    for (const auto& [at, value] : {std::pair{1000, nan}, {1001, nan}, {50001, inf}, {90000, -inf}, {120003, nan}})
        sound.samples[static_cast<size_t>(at)] = value;
    const Rendered r = render(sound);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    const auto in = reportLevels(r.json, "input");
    EXPECT_EQ(in.at("non_finite_samples"), 5.0);
    ASSERT_TRUE(in.at("sample_peak_dbfs").has_value()) << "not reported as silence";
    // An amplitude of 0.1 is 20·log10(0.1) = -20 dBFS, so the peak must come from the finite sine
    // and not from the infinities.
    EXPECT_NEAR(*in.at("sample_peak_dbfs"), -20.0, 1e-3);
    ASSERT_TRUE(in.at("integrated_lufs").has_value());
    // Both channels carry the sine, so, as in the mono case below, the remaining finite samples
    // read about -20 LUFS.
    EXPECT_NEAR(*in.at("integrated_lufs"), -20.0, 0.1);
    // The output side must report no non-finite samples at all.
    EXPECT_EQ(reportLevels(r.json, "output").at("non_finite_samples"), 0.0);
    EXPECT_NE(r.run.err.find("5 non-finite"), std::string::npos) << r.run.err;
}

TEST(ReportedSignals, MonoInputLoudnessIsLabelledDualMono) {
    for (const int channels : {1, 2}) {
        const Rendered r = render(sine(channels, 3 * 44100, 997.0, 0.1));
        ASSERT_EQ(r.run.status, 0) << r.run.err;
        // Both inputs of the plug-in hear the mono signal: -20 LUFS, where one channel alone reads -23.
        EXPECT_NEAR(*reportLevels(r.json, "input").at("integrated_lufs"), -20.0, 0.1);
        // The match is on the exact text with the report's spacing, so a change in JSON formatting
        // makes this check fail.
        const bool labelled = r.json.find("\"input_loudness_mode\": \"dual-mono\"") != std::string::npos;
        EXPECT_EQ(labelled, channels == 1) << r.json;
        EXPECT_EQ(r.run.err.find("dual mono") != std::string::npos, channels == 1) << r.run.err;
        if (channels == 2) {
            EXPECT_NE(r.json.find("\"input_loudness_mode\": \"stereo\""), std::string::npos);
        }
    }
}

TEST(ReportedSignals, LoudnessIsNotAvailableBelow8kHz) {
    struct RateCase {
        int rate;
        bool loudness;
    };
    for (const RateCase c : {RateCase{100, false}, RateCase{2000, false}, RateCase{7999, false}, RateCase{8000, true},
                             RateCase{11025, true}}) {
        // Four seconds at each rate, with the tone at rate/16 (500 Hz at 8000, 6.25 Hz at 100), so
        // the tone stays well below half the rate at every rate tried.
        const Rendered r = render(sine(2, 4 * c.rate, c.rate / 16.0, 0.1, c.rate));
        ASSERT_EQ(r.run.status, 0) << c.rate << ": " << r.run.err;
        const auto in = reportLevels(r.json, "input");
        // 7999 and 8000 pin the boundary: integrated loudness is null below 8000 Hz and a number
        // from 8000 Hz up.
        EXPECT_EQ(in.at("integrated_lufs").has_value(), c.loudness) << c.rate;
        if (c.loudness) {
            EXPECT_LT(*in.at("integrated_lufs"), 0.0) << c.rate;
        }
        EXPECT_TRUE(in.at("sample_peak_dbfs").has_value()) << c.rate << ": peaks are still measured";
        EXPECT_NE(r.json.find(c.loudness ? "\"loudness_available\": true" : "\"loudness_available\": false"), std::string::npos);
        // The stderr summary shows "n/a LUFS" exactly when the report has no loudness.
        EXPECT_EQ(r.run.err.find("n/a LUFS") != std::string::npos, !c.loudness) << c.rate << "\n" << r.run.err;
    }
}

}  // namespace
}  // namespace rendertest
