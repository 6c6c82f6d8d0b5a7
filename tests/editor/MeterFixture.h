// An open editor whose idle reads meter values the test sets, and helpers that read the meters,
// readouts and display text back from the headless window's pixels (stand-in artwork: the meter
// strips and fonts tell their source rows).
#pragma once

#include <cmath>
#include <string>

#include "editor/MeterSource.h"
#include "support/EditorHost.h"
#include "vst/StepHelpers.h"

namespace orvtest {

class FixedMeterSource : public orv::MeterSource {
public:
    void getMeterValues(float out[kValueCount]) override {
        for (int i = 0; i < kValueCount; ++i) out[i] = values[i];
        ++reads;
    }
    // Input peak, output peak, input RMS, output RMS (each L, R), gain L, R.
    float values[kValueCount] = {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f};
    int reads = 0;
};

inline float amplitudeOfDb(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// A row-coded pixel's resource (low byte) and row; resource -1 for any other pixel.
struct SourceRow {
    int32_t resource;
    int32_t row;
    bool operator==(const SourceRow& o) const { return resource == o.resource && row == o.row; }
};
inline std::ostream& operator<<(std::ostream& os, const SourceRow& s) {
    return os << "bitmap " << s.resource << " row " << s.row;
}
inline SourceRow sourceRowOf(uint32_t pixel) { return SourceRow{int32_t(pixel >> 16 & 0xFF), int32_t(pixel & 0xFFFF)}; }

// What a line of display text shows: the characters and whether each cell was inverted, red.
struct DisplayText {
    std::string text;
    bool inverted = true;
    bool red = true;
};

class MeterTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        host.editor().setMeterSource(&source);
    }
    void setMode(int32_t mode) {
        host.setParameter(18, orv::stepValue(mode == 0 ? 0 : 1, 2));
        if (mode > 0) host.setParameter(9, orv::stepValue(mode - 1, 3));
    }
    void setInput(float peakL, float peakR, float rmsL, float rmsR) {
        source.values[0] = peakL, source.values[1] = peakR, source.values[4] = rmsL, source.values[5] = rmsR;
    }
    void setOutput(float peakL, float peakR, float rmsL, float rmsR) {
        source.values[2] = peakL, source.values[3] = peakR, source.values[6] = rmsL, source.values[7] = rmsR;
    }
    void setGain(float l, float r) { source.values[8] = l, source.values[9] = r; }
    void silence() {
        setInput(0, 0, 0, 0);
        setOutput(0, 0, 0, 0);
        setGain(1, 1);
    }
    SourceRow at(int32_t x, int32_t y) { return sourceRowOf(screenAt(x, y)); }

    // The topmost window row of a level-meter bar at `x` drawn from the lit strip `lit`, or 402.
    int32_t litTop(int32_t x, int32_t lit) {
        int32_t top = 402;
        while (top > 42 && at(x, top - 1).resource == (lit & 0xFF)) --top;
        return top;
    }
    // The gain-reduction bar's length at `x` (rows from 42 drawn from the bar bitmap).
    int32_t grBarLength(int32_t x) {
        int32_t length = 0;
        while (length < 153 && at(x, 42 + length).resource == 156) ++length;
        return length;
    }
    // `length` characters printed with their first cell's bottom-left at (x, baseline).
    DisplayText readText(int32_t x, int32_t baseline, int32_t length) {
        DisplayText shown;
        for (int32_t i = 0; i < length; ++i) {
            const SourceRow cell = at(x + 6 * i, baseline - 7);
            if (cell.resource != 137 && cell.resource != 138) return DisplayText{"?", false, false};
            const int32_t glyph = cell.row / 8;
            shown.text += static_cast<char>(glyph % 96 + 32);
            shown.inverted = shown.inverted && glyph >= 96;
            shown.red = shown.red && cell.resource == 138;
        }
        return shown;
    }

    FixedMeterSource source;
};

}  // namespace orvtest
