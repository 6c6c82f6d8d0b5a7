/*
 * Ties a toolkit frame to the host's editor calls. open records the parent, a derived editor hands
 * its frame to openFrame, and idle and key events go to the frame. close releases the frame again.
 * windowOpen_ is set only after a frame opened and cleared first in close, so isOpen reads false
 * while a frame is being torn down.
 */
#include "gui/AEffGUIEditor.h"

#include "vst/AudioEffectX.h"

namespace orv {

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect)
    : AEffEditor(effect), windowFactory_(&createPlatformWindow), images_(&ImageLibrary::embedded()) {}

AEffGUIEditor::~AEffGUIEditor() {
    // Only the frame goes here: a derived editor's close() has already run in its destructor or not
    // at all, and no derived state may be touched any more.
    if (frame) {
        frame->close();
        frame->forget();
        frame = nullptr;
    }
}

bool AEffGUIEditor::getRect(ERect** r) {
    if (!r) return false;
    *r = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    if (frame) close();
    AEffEditor::open(parentWindow);
    return true;
}

void AEffGUIEditor::close() {
    windowOpen_.store(false, std::memory_order_release);
    if (frame) {
        CFrame* closing = frame;
        // The member is cleared before the frame's close runs, so getFrame already answers null
        // during it.
        frame = nullptr;
        closing->close();
        closing->forget();
    }
    AEffEditor::close();
}

bool AEffGUIEditor::openFrame(CFrame* newFrame) {
    if (!newFrame) return false;
    if (!newFrame->open(systemWindow_, windowFactory_)) {
        newFrame->forget();
        AEffEditor::close();
        return false;
    }
    frame = newFrame;
    windowOpen_.store(true, std::memory_order_release);
    return true;
}

void AEffGUIEditor::pumpWindowEvents() {
    if (frame)
        if (PlatformWindow* window = frame->getPlatformWindow()) window->pumpEvents();
}

void AEffGUIEditor::idle() {
    pumpWindowEvents();
    if (frame) frame->idle();
}

// Only a frame answer of 1 counts as handled; without a frame the answer is false.
bool AEffGUIEditor::onKeyDown(VstKeyCode& key) { return frame && frame->onKeyDown(key) == 1; }
bool AEffGUIEditor::onKeyUp(VstKeyCode& key) { return frame && frame->onKeyUp(key) == 1; }

void AEffGUIEditor::beginEdit(int32_t index) {
    // effect_ may not be an AudioEffectX. Then, or for an index outside the effect's parameter
    // count, the gesture is dropped.
    auto* effect = dynamic_cast<AudioEffectX*>(effect_);
    if (effect && index >= 0 && index < effect->getAeffect()->numParams) effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index) {
    auto* effect = dynamic_cast<AudioEffectX*>(effect_);
    if (effect && index >= 0 && index < effect->getAeffect()->numParams) effect->endEdit(index);
}

}  // namespace orv
