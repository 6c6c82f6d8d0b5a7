/*
 * Extends AudioEffect with the VST 2.x hooks that its dispatcher calls and with wrappers for the
 * newer host requests. Each hook has a default answer that a subclass overrides: parameters are
 * automatable, names are absent, the category is unknown and the tail is zero. The bool hooks
 * report whether they filled the caller's buffer, and dispatcher turns that into 1 or 0.
 */
#pragma once

#include "vst/AudioEffect.h"

namespace orv {

// The VST 2.x extensions: opcodes from effProcessEvents upward and the newer host requests.
class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
        : AudioEffect(audioMaster, numPrograms, numParams) {}

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    virtual bool canParameterBeAutomated(int32_t index) {
        (void)index;
        return true;
    }
    // category comes from the dispatcher's value and index from its index.
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text) {
        (void)category, (void)index, (void)text;
        return false;
    }
    virtual bool getParameterProperties(int32_t index, VstParameterProperties* p) {
        (void)index, (void)p;
        return false;
    }
    virtual bool getEffectName(char* name) {
        (void)name;
        return false;
    }
    virtual bool getVendorString(char* text) {
        (void)text;
        return false;
    }
    virtual bool getProductString(char* text) {
        (void)text;
        return false;
    }
    virtual int32_t getVendorVersion() { return 0; }
    virtual int32_t getPlugCategory() { return kPlugCategUnknown; }
    // The result goes back to the host unchanged as the effCanDo answer.
    virtual int32_t canDo(char* text) {
        (void)text;
        return 0;
    }
    virtual int32_t getGetTailSize() { return 0; }

    // --- host requests ---
    bool isInputConnected(int32_t input);
    bool isOutputConnected(int32_t output);
    bool updateDisplay();
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);
    bool canHostDo(const char* text);
    bool ioChanged();
};

}  // namespace orv
