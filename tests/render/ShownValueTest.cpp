/*
 * Checks that --set accepts a value in the units a parameter displays (dB, ms, or a named step)
 * and stores the normalised value that displays it, reading the result back from --list-params.
 * Each ShownCase gives the assignment, the expected display (a number plus unit text, or an exact
 * text) and, optionally, the expected normalised value. A last test renders once with display-unit
 * settings and once with their normalised equivalents, and requires identical files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "RenderTestSupport.h"

namespace rendertest {
namespace {

struct ListedParameter {
    double value = -1.0;
    std::string display;
};

// One --list-params row: index, name, normalised value, display text and label.
ListedParameter listed(const std::string& listing, const std::string& name) {
    std::smatch match;
    ListedParameter parameter;
    // The second group runs to the end of the line, so it holds both the display text and the
    // label.
    if (std::regex_search(listing, match, std::regex(" " + name + " +([0-9.]+)  ([^\n]*)"))) {
        // With no match, value stays -1 and display stays empty, so the checks below fail.
        parameter.value = std::stod(match[1]);
        parameter.display = match[2];
    }
    return parameter;
}

struct ShownCase {
    const char* assignment;
    const char* name;
    double shownNumber;  // NaN: compare the text
    const char* shownText;
    double normalised;  // what a host setting the same value would send; NaN: not checked
};

// NaN marks a field as not checked; the test tests for it with std::isnan, since NaN never
// compares equal.
const double kUnchecked = std::nan("");

class ShownValues : public testing::TestWithParam<ShownCase> {};

// The value lands where the parameter shows what was asked; stepped ones on their bucket centres.
TEST_P(ShownValues, SetTheParameterToWhereItShowsThatValue) {
    const ShownCase& c = GetParam();
    const RunResult run = runRenderer({"--set", c.assignment, "--list-params"});
    ASSERT_EQ(run.status, 0) << run.err;
    const ListedParameter parameter = listed(run.out, c.name);
    if (std::isnan(c.shownNumber)) {
        EXPECT_EQ(parameter.display, c.shownText);
    } else {
        // std::stod reads only the leading number of the display; the unit text just has to appear
        // somewhere in it.
        EXPECT_NEAR(std::stod(parameter.display), c.shownNumber, 1e-4) << parameter.display;
        EXPECT_NE(parameter.display.find(c.shownText), std::string::npos) << parameter.display;
    }
    if (!std::isnan(c.normalised)) {
        EXPECT_NEAR(parameter.value, c.normalised, 1e-5);
    }
}

// Worked values: Output=-1dB gives 1 - 1/(40·0.30103) ≈ 0.9170, and Drive=+6 gives 0.5 +
// 6/(160·0.30103) ≈ 0.6246. The cases also cover mixed letter case, spaces around '=' and leading
// '+' signs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownValues,
    testing::Values(ShownCase{"Output=-1dB", "Output", -1.0, "dB", 1.0 - 1.0 / (40.0 * std::log10(2.0))},
                    ShownCase{"Drive=+6", "Drive", 6.0, "dB", 0.5 + 6.0 / (160.0 * std::log10(2.0))},
                    ShownCase{"Drive=-24.08", "Drive", -24.08, "dB", kUnchecked},
                    ShownCase{"Release=50ms", "Release", 50.0, "ms", 0.5},
                    ShownCase{"Release = 1000 MS", "Release", 1000.0, "ms", 1.0},
                    ShownCase{"L/R Link=+25", "L/R Link", 25.0, "", 0.25},
                    ShownCase{"Oversample=on", "Oversample", kUnchecked, "on", 0.75},
                    ShownCase{"Oversample=OFF", "Oversample", kUnchecked, "off", 0.25},
                    ShownCase{"TransShape=soft", "TransShape", kUnchecked, "soft", 5.0 / 6.0},
                    ShownCase{"Bits=+16", "Bits", kUnchecked, "16", 0.5},
                    ShownCase{"NoiseShape=type C", "NoiseShape", kUnchecked, "type C", 3.5 / 7.0},
                    ShownCase{"Calibrate=l+r uncor", "Calibrate", kUnchecked, "l+r uncor", 0.625},
                    ShownCase{"AttZoom=12dB", "AttZoom", kUnchecked, "12dB", 0.75}));

TEST(ShownValue, RendersAsTheNormalisedValueThatShowsIt) {
    ScratchFolder folder;
    writeSound(folder.path("in.wav"), sine(2, 8000, 997.0, 1.5));
    ASSERT_EQ(runRenderer({"--set", "Release=50ms", "--set", "Oversample=on", "--quiet", folder.path("in.wav"), folder.path("a.wav")}).status, 0);
    ASSERT_EQ(runRenderer({"--set", "Release=0.5", "--set", "Oversample=0.75", "--quiet", folder.path("in.wav"), folder.path("b.wav")}).status, 0);
    // The files are identical only if "50ms" and "on" become exactly 0.5 and 0.75, the normalised
    // values the cases above expect.
    EXPECT_EQ(readBytes(folder.path("a.wav")), readBytes(folder.path("b.wav")));
}

}  // namespace
}  // namespace rendertest
