#pragma once

#include <memory>
#include <string>

#include "gui/PlatformWindow.h"

namespace orv {

// A platform window that shows nothing: the frame draws into its own surface only, which is what
// snapshots and benchmarks read. It takes no input and has no clipboard.
class DetachedWindow : public PlatformWindow {
public:
    void present(const SurfaceView&, const PixelRect&) override {}
    void pumpEvents() override {}
    void takeFocus() override {}
    void setClipboardText(const std::string&) override {}
    std::string clipboardText() override { return {}; }
    void* nativeHandle() const override { return nullptr; }

    // A factory for AEffGUIEditor::setWindowFactory.
    static std::unique_ptr<PlatformWindow> make(void*, int32_t, int32_t, PlatformWindowListener&) {
        return std::make_unique<DetachedWindow>();
    }
};

}  // namespace orv
