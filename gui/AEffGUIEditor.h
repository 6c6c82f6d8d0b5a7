#pragma once

#include <atomic>
#include <cstdint>

#include "gui/CFrame.h"
#include "gui/VSTGUIEditorInterface.h"
#include "gui/draw/ImageLibrary.h"
#include "vst/AEffEditor.h"

namespace orv {

// An editor whose window is a toolkit frame. The derived editor builds the frame in open() and
// hands it to openFrame(), which makes the native child window; the frame lives until close().
class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    // Records the parent window; a second open first closes the window still open.
    bool open(void* parentWindow) override;
    void close() override;
    // Safe to ask from any thread (a host may load a chunk on another one).
    bool isOpen() const override { return windowOpen_.load(std::memory_order_acquire); }
    // Serves the window's events and redraws what changed.
    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;

    // VSTGUIEditorInterface: gestures reach the effect (and so the host) for parameter tags only.
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    void onWindowTimer() override { idle(); }
    CFrame* getFrame() const override { return frame; }

    // Where native windows and images come from (the platform's and the built-in ones unless set).
    void setWindowFactory(PlatformWindowFactory factory) { windowFactory_ = std::move(factory); }
    void setImageLibrary(const ImageLibrary& library) { images_ = &library; }
    const ImageLibrary& images() const { return *images_; }

protected:
    // Takes over the frame's reference and opens its window in the parent given to open(). On
    // failure the frame is released, the editor is closed again and the answer is false.
    bool openFrame(CFrame* newFrame);
    // Reads the native window's waiting events (they reach the frame's views).
    void pumpWindowEvents();

    CFrame* frame = nullptr;
    ERect rect{0, 0, 0, 0};

private:
    PlatformWindowFactory windowFactory_;
    std::atomic<bool> windowOpen_{false};
    const ImageLibrary* images_;
};

}  // namespace orv
