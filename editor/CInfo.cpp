/*
 * Draws the information panel and opens or closes it on left clicks. onMouseDown flips `open`,
 * swaps the view size between an empty rectangle and the rectangle it was built with, and
 * registers or clears the view as the frame's modal view. draw paints only while `open` is set, at
 * panelRect(), and restores the context's fill colour, frame colour and line width afterwards.
 * Text rows sit on baselines kLineStep apart, and setLatency stores the figure printed on the
 * third row.
 */
#include "editor/CInfo.h"

#include <cstdio>
#include <cstring>

#include "editor/DisplayColours.h"
#include "editor/MyFrame.h"
#include "gui/CDrawContext.h"

namespace orv {

namespace {

// Row 0's baseline. baseline() adds kLineStep per row, so row 7 (the last line) sits at 309 + 98 =
// 407.
constexpr int32_t kFirstBaseline = 309;
constexpr int32_t kLineStep = 14;
constexpr int32_t kTextLeft = 55;
// Right edge the latency figure is aligned to in draw.
constexpr int32_t kLatencyRight = 470;

// One credit cell: the left x of its text and the text itself.
struct Line {
    int32_t x;
    const char* text;
};

// Role and names, one row each.
constexpr Line kCredits[4][2] = {
    {{kTextLeft, "Limiter and metering design:"}, {260, "Orv-sound"}},
    {{kTextLeft, "Signal processing:"}, {260, "Orv-sound DSP team"}},
    {{kTextLeft, "Editor and artwork:"}, {260, "Orv-sound interface team"}},
    {{kTextLeft, "Factory presets:"}, {260, "Orv-sound mastering team"}},
};

int32_t baseline(int32_t row) { return kFirstBaseline + kLineStep * row; }

}  // namespace

// closedRect keeps the construction rectangle so onMouseDown can restore it when the panel closes.
CInfo::CInfo(const CRect& size, CBitmap* font) : CControl(size), CTextPrinter(font), closedRect(size) {}

// Marks dirty even while closed; draw then paints nothing but clears the flag.
void CInfo::setLatency(int32_t samples) {
    latency = samples;
    setDirty(true);
}

void CInfo::draw(CDrawContext* context) {
    if (open) {
        // Saved here and restored at the end so the panel's colours and width don't carry over to
        // whatever the context draws next.
        const CColor savedFill = context->getFillColor();
        const CColor savedFrame = context->getFrameColor();
        const CCoord savedWidth = context->getLineWidth();
        context->setFillColor(kDisplayLightBlue);
        context->setFrameColor(kDisplayDarkGrey);
        context->setLineWidth(3);
        context->drawRect(panelRect(), kDrawFilledAndStroked);
        context->setFillColor(kDisplayDarkGrey);
        context->drawRect(CRect(54, 301, 109, 310), kDrawFilled);

        print(context, CPoint(kTextLeft, baseline(0)), "Orv Morix", false, true);
        print(context, CPoint(200, baseline(0)), "Brickwall Limiting, Metering and Requantizing", false, false);
        print(context, CPoint(kTextLeft, baseline(1)), "Version:", false, false);
        print(context, CPoint(440, baseline(1)), "1.5.0", false, false);
        print(context, CPoint(kTextLeft, baseline(2)), "Current process latency (samples):", false, false);
        // Right-aligns the number at kLatencyRight. For example, latency 1024 has length 4 and
        // starts at 470 − 4·kAdvance. Sixteen bytes hold any int with its sign.
        char samples[16];
        std::snprintf(samples, sizeof samples, "%d", static_cast<int>(latency));
        const auto length = static_cast<int32_t>(std::strlen(samples));
        print(context, CPoint(kLatencyRight - kAdvance * length, baseline(2)), samples, false, false);
        // Rows 3 to 6 hold the credits, two cells per row: the role at kTextLeft and the names at
        // x 260.
        for (int32_t row = 0; row < 4; ++row)
            for (const Line& line : kCredits[row]) print(context, CPoint(line.x, baseline(3 + row)), line.text, false, false);
        print(context, CPoint(165, baseline(7)), "VST plugin technology by Steinberg", false, false);

        context->setFillColor(savedFill);
        context->setFrameColor(savedFrame);
        context->setLineWidth(savedWidth);
    }
    // Cleared whether or not the panel is open.
    setDirty(false);
}

CMouseEventResult CInfo::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // Null when the frame isn't a MyFrame. The panel still toggles, but no modal view is set and
    // no frame redraw is asked for.
    auto* frame = dynamic_cast<MyFrame*>(getFrame());
    if (!open) {
        // While open, the view's own rectangle is empty and the panel is drawn at panelRect()
        // instead.
        setViewSize(CRect(0, 0, 0, 0));
        open = 1;
        if (frame) frame->setModalView(this);
    } else {
        setViewSize(closedRect);
        open = 0;
        if (frame) frame->clearModalView();
    }
    // The whole frame is redrawn because the panel lies outside the view's current rectangle.
    if (frame) frame->setDirty(true);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace orv
