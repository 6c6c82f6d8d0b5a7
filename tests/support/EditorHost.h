// The effect made by the same steps as the exported entry, driven through its dispatcher like a
// host, with its editor's window headless and its artwork the stand-in of TestArtwork.h.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "editor/Editor.h"
#include "editor/MyFrame.h"
#include "plugin/Plugin.h"
#include "support/HeadlessWindow.h"
#include "support/TempSettingsFolder.h"
#include "support/TestArtwork.h"
#include "support/VstHost.h"

namespace orvtest {

// The editor's clock, moved by the tests.
inline std::atomic<uint32_t>& testTicks() {
    static std::atomic<uint32_t> ticks{100000};
    return ticks;
}
inline uint32_t readTestTicks() { return testTicks().load(); }

inline AEffect* VSTCALLBACK directEntry(audioMasterCallback host) {
    auto* plugin = new (std::nothrow) orv::Plugin(host);
    if (!plugin) return nullptr;
    if (!plugin->isComplete()) {
        delete plugin;
        return nullptr;
    }
    return plugin->getAeffect();
}

class EditorHost : public TestHost {
public:
    bool create(HeadlessWindow::Counters& counters, const orv::ImageLibrary& artwork = editorArtwork()) {
        if (!open(&directEntry)) return false;
        editor().setWindowFactory(headlessWindows(counters));
        editor().setImageLibrary(artwork);
        editor().setTickSource(&readTestTicks);
        return true;
    }
    orv::Editor& editor() {
        auto* effect = static_cast<orv::AudioEffect*>(this->effect()->object);
        return *static_cast<orv::Editor*>(effect->getEditor());
    }
    intptr_t openEditor(void* parent = reinterpret_cast<void*>(0x1234)) { return dispatch(effEditOpen, 0, 0, parent); }
    void closeEditor() { dispatch(effEditClose); }
    // One idle call that does its work: the clock moves on by the throttle's interval first.
    void idle() {
        testTicks() += orv::Editor::kIdleIntervalMs;
        dispatch(effEditIdle);
    }
    // The last audioMasterAutomate the host received, or index −1.
    Request lastAutomate() {
        Request last{-1, -1, 0, 0.0f};
        for (const Request& r : requests())
            if (r.opcode == audioMasterAutomate) last = r;
        return last;
    }
};

// One instance with its window open and drawn.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings.valid());
        ASSERT_TRUE(host.create(windows));
    }
    void openWindow() {
        ASSERT_EQ(host.openEditor(), 1);
        ASSERT_NE(windows.last, nullptr);
        host.idle();
    }
    HeadlessWindow& window() { return *windows.last; }
    uint32_t screenAt(int32_t x, int32_t y) { return window().screen.at(x, y); }
    // The pixel in the middle of a rectangle, which no glow or neighbour covers.
    uint32_t centreOf(const orv::CRect& r) {
        return screenAt(static_cast<int32_t>((r.left + r.right) / 2), static_cast<int32_t>((r.top + r.bottom) / 2));
    }

    TempSettingsFolder settings;
    HeadlessWindow::Counters windows;
    EditorHost host;
};

}  // namespace orvtest
