// The editor's meters, readouts and info panel feed and draw without allocating: every idle pass
// gives them new readings and redraws them, so an allocation there would run 25 times a second.
#include <gtest/gtest.h>

#include <cmath>

#include "CountingAllocator.h"
#include "editor/CInfo.h"
#include "editor/EditorMeters.h"
#include "editor/MyFrame.h"
#include "gui/CDrawContext.h"
#include "gui/draw/ImageLibrary.h"

namespace {

using orvtest::CountedAllocations;

TEST(NoAllocation, MeterFeedingAndDrawingInEveryMode) {
    for (int32_t id : {128, 129, 130, 131, 137, 138, 154, 155, 156, 167})
        ASSERT_NE(orv::ImageLibrary::embedded().image(id), nullptr) << "bitmap " << id << " is drawn below";
    auto* frame = new orv::MyFrame(orv::CRect(0, 0, 524, 462), nullptr);
    orv::EditorMeters meters;
    meters.addInfoPanel(*frame, orv::ImageLibrary::embedded(), 159);
    meters.addMeters(*frame, orv::ImageLibrary::embedded(), nullptr, 0, false);
    orv::Surface surface(524, 462);
    float values[orv::MeterSource::kValueCount];
    uint32_t now = 1000;
    orv::CPoint logo(260, 385);
    meters.info()->onMouseDown(logo, orv::kLButton);  // the panel open over everything
    {
        orv::CDrawContext context(surface);  // anything lazy in the artwork happens here
        frame->drawRect(&context, frame->getViewSize());
    }

    CountedAllocations counted;
    for (int pass = 0; pass < 200; ++pass) {
        for (int i = 0; i < 8; ++i) values[i] = static_cast<float>(std::fabs(std::sin(0.1 * pass + i)) * 1.5);
        values[8] = values[9] = static_cast<float>(0.2 + 0.8 * std::fabs(std::cos(0.07 * pass)));
        if (pass % 40 == 0) values[pass / 40 % 8] = 0.0f;  // silence reads as minus infinity
        now += 40;
        meters.feed(now, values);
        meters.setMode(pass / 50);
        meters.setZoom(pass % 2 == 1);
        if (pass == 100) meters.resetAll();
        if (pass == 150) meters.setLatency(543);
        orv::CDrawContext context(surface);
        frame->drawRect(&context, frame->getViewSize());
    }
    EXPECT_EQ(counted.count(), 0);
    EXPECT_TRUE(meters.info()->isOpen());
    frame->close();
    frame->forget();
}

}  // namespace
