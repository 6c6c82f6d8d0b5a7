// The value fields' conversions: typed texts to values and the texts those values show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "editor/ValueFieldText.h"
#include "gui/CParamDisplay.h"

namespace orvtest {
namespace {

using namespace orv::valuetext;
using ToText = orv::CParamDisplay::ValueToString;
using ToValue = orv::CParamDisplay::StringToValue;

// Checks each value field's pair of conversions, from a typed text to a value in 0..1 and from a
// value to its shown text, by calling the functions directly. Pair groups the two functions with
// the tolerance that a round trip allows. valueOf copies the typed text into a zeroed buffer of
// the display's text capacity before converting, and textOf formats into another zeroed buffer.
// The tests cover fixed cases, the leveller's off state, a round trip at 1001 evenly spaced values
// and the release default.
struct Pair {
    const char* name;
    ToText toText;
    ToValue toValue;
    double halfDigit;  // half the shown text's last digit, in value units (0: on the release curve)
};
// Drive spans 48 dB, so half of the last shown digit (0.01 dB) is 0.005/48 in value units; output
// and leveller span 12 dB, and percent's 0.1% step gives 0.0005.
const Pair kDrive{"decibels +-24", decibels24ToString, stringToDecibels24, 0.005 / 48.0};
const Pair kOutput{"decibels -12..0", decibels12ToString, stringToDecibels12, 0.005 / 12.0};
const Pair kLeveller{"decibels -12..0 or off", decibels12OrOffToString, stringToDecibels12OrOff, 0.005 / 12.0};
const Pair kPercent{"percent", percentToString, stringToPercent, 0.0005};
const Pair kRelease{"milliseconds", millisecondsToString, stringToMilliseconds, 0.0};

float valueOf(const Pair& pair, const char* typed) {
    char text[orv::CParamDisplay::kTextCapacity] = {};
    // strncpy stops one byte short, so the zeroed last byte keeps an overlong typed text
    // terminated.
    std::strncpy(text, typed, sizeof(text) - 1);
    // -1 lies outside 0..1, so a converter that writes nothing shows up in the comparison.
    float value = -1.0f;
    pair.toValue(text, &value);
    return value;
}

std::string textOf(const Pair& pair, float value) {
    char text[orv::CParamDisplay::kTextCapacity] = {};
    pair.toText(value, text);
    return text;
}

TEST(ValueFieldTextTest, TypedTextsGiveTheseValuesAndShowTheseTexts) {
    struct Case {
        Pair pair;
        const char* typed;
        float value;
        const char* shown;
    };
    // In the "-6,5" case, -6.5 dB on the -24..+24 drive range gives (-6.5+24)/48 = 17.5/48.
    const Case cases[] = {
        {kOutput, "-30", 0.0f, "-12.00dB"},
        {kOutput, "-6dB", 0.5f, "-6.00dB"},
        {kOutput, "3", 1.0f, "+0.00dB"},
        {kOutput, "no number", 1.0f, "+0.00dB"},
        {kDrive, "", 0.5f, "+0.00dB"},
        {kDrive, "12", 0.75f, "+12.00dB"},
        {kDrive, "-24.0 dB", 0.0f, "-24.00dB"},
        {kDrive, "+1e3", 1.0f, "+24.00dB"},
        {kDrive, "  -6,5", 17.5f / 48.0f, "-6.50dB"},  // a comma as the decimal mark
        {kLeveller, "OFF", 1.0f, "off"},
        {kLeveller, "off", 1.0f, "off"},
        {kLeveller, "0", 1.0f, "off"},
        {kLeveller, "-0.01", (12.0f - 0.01f) / 12.0f, "-0.01dB"},
        {kLeveller, "-12", 0.0f, "-12.00dB"},
        {kLeveller, "offset", 1.0f, "off"},  // no number: 0 dB
        {kPercent, "150", 1.0f, "100.0%"},
        {kPercent, "-5", 0.0f, "0.0%"},
        {kPercent, "20%", 0.2f, "20.0%"},
        {kPercent, ".5", 0.005f, "0.5%"},
        {kPercent, "x", 0.0f, "0.0%"},
        {kRelease, "1000", 1.0f, "1000.0ms"},
        {kRelease, "5000ms", 1.0f, "1000.0ms"},
        {kRelease, "0.2", 0.0f, "1.0ms"},
        {kRelease, "none", 0.0f, "1.0ms"},
        {kRelease, "200", 0.7237f, "200.0ms"},
        // Words a C library would read as numbers are no numbers here.
        {kPercent, "nan", 0.0f, "0.0%"},
        {kDrive, "inf", 0.5f, "+0.00dB"},
        {kDrive, "0x10", 0.5f, "+0.00dB"},
        {kDrive, "1e999", 1.0f, "+24.00dB"},
        {kDrive, "-1e999", 0.0f, "-24.00dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pair.name << " typed \"" << c.typed << "\"");
        const float value = valueOf(c.pair, c.typed);
        // The 2e-5 tolerance absorbs float rounding in the expected values.
        EXPECT_NEAR(value, c.value, 2e-5f);
        EXPECT_EQ(textOf(c.pair, value), c.shown);
    }
}

TEST(ValueFieldTextTest, LevellerShowsOffOnlyAtExactlyOne) {
    EXPECT_EQ(textOf(kLeveller, 1.0f), "off");
    // One float step below 1 is no longer off and shows as a negative zero in decibels.
    EXPECT_EQ(textOf(kLeveller, 0.99999994f), "-0.00dB");
    EXPECT_EQ(textOf(kLeveller, 0.0f), "-12.00dB");
}

TEST(ValueFieldTextTest, EveryShownTextReadsBackToTheValueItShows) {
    for (const Pair& pair : {kDrive, kOutput, kLeveller, kPercent, kRelease}) {
        // The 1001 values from 0 to 1 in steps of 0.001 include both ends.
        for (int i = 0; i <= 1000; ++i) {
            const float v = static_cast<float>(i) / 1000.0f;
            SCOPED_TRACE(testing::Message() << pair.name << " at " << v);
            const std::string shown = textOf(pair, v);
            const float back = valueOf(pair, shown.c_str());
            // Read back, the text shows itself again, and the value moved by less than the text's last digit.
            EXPECT_EQ(textOf(pair, back), shown);
            if (pair.halfDigit == 0.0) {
                // Release shows milliseconds on the curve 10^(3·v^0.82030212), from 1 ms at 0 to
                // 1000 ms at 1, so here both values are compared in milliseconds, within 0.05 ms
                // plus a relative 1e-4.
                const double ms = std::pow(10.0, 3.0 * std::pow(static_cast<double>(back), 0.82030212));
                EXPECT_NEAR(ms, std::pow(10.0, 3.0 * std::pow(static_cast<double>(v), 0.82030212)), 0.05 + 1e-4 * ms);
            } else {
                EXPECT_NEAR(back, v, pair.halfDigit + 1e-6);
            }
        }
    }
}

TEST(ValueFieldTextTest, ReleaseDefaultShowsTwoHundredMilliseconds) {
    // 0.7237 on that curve gives 10^(3·0.767) ≈ 200 ms.
    EXPECT_EQ(textOf(kRelease, 0.7237f), "200.0ms");
    EXPECT_EQ(textOf(kRelease, 0.0f), "1.0ms");
    EXPECT_EQ(textOf(kRelease, 1.0f), "1000.0ms");
}

}  // namespace
}  // namespace orvtest
