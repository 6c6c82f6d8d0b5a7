#pragma once

#include <cstdint>

namespace orv {

class CFrame;

// What the frame and its controls need of the editor that owns them.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    // A control's edit gesture on the parameter `index` starts or ends.
    virtual void beginEdit(int32_t index) { (void)index; }
    virtual void endEdit(int32_t index) { (void)index; }
    // The window's own periodic timer fired.
    virtual void onWindowTimer() {}
    virtual CFrame* getFrame() const = 0;
};

}  // namespace orv
