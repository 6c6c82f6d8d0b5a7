#pragma once

#include "editor/CStepSelector.h"

namespace orv {

// A selector of the requantiser that keeps its own index and greys out while "Quantize" is off.
class CQuantizeSelector : public CStepSelector {
public:
    void setQuantize(float v);
    // Takes a parameter value: its step, and the value a drag starts from.
    void setIndex(float v);
    int32_t getIndex() const { return index; }

protected:
    using CStepSelector::CStepSelector;

    int32_t currentIndex() const override { return index; }
    void takeIndex(int32_t i) override { index = i; }

    int32_t quantize = 0;
    int32_t index = 0;
};

}  // namespace orv
