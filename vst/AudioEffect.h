/*
 * Wraps one VST effect record for the host. The host sees only cEffect, which getAeffect hands
 * out, and fromAeffect maps a record back to its object through the record's object field. Host
 * opcodes arrive at dispatcher, which subclasses override, and land in the virtual hooks. Their
 * defaults here do nothing, report zero or give an empty name; only processReplacing must be
 * written. The set-up helpers write counts, flags, the unique ID and latency straight into
 * cEffect, and requests to the host go out through callHost and the stored audioMaster.
 */
#pragma once

#include <cstdint>

#include "vst/AEffEditor.h"
#include "vst/vst2.h"

namespace orv {

// The VST 2.4 host-interface base: owns the effect record, turns the classic opcodes into
// virtual calls and sends the host requests.
class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffect();
    // Copying is deleted because fromAeffect reads a record's object field as this class, so each
    // record must stay tied to a single AudioEffect.
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &cEffect; }
    // A null record gives null, and its object field is then never read.
    static AudioEffect* fromAeffect(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    // --- state ---
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    // --- processing ---
    virtual void process(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) = 0;
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames);

    // --- parameters ---
    virtual void setParameter(int32_t index, float value) {
        (void)index;
        (void)value;
    }
    virtual float getParameter(int32_t index) {
        (void)index;
        return 0;
    }
    virtual void setParameterAutomated(int32_t index, float value);
    virtual void getParameterLabel(int32_t index, char* label) { (void)index, (void)label; }
    virtual void getParameterDisplay(int32_t index, char* text) { (void)index, (void)text; }
    virtual void getParameterName(int32_t index, char* text) { (void)index, (void)text; }

    // --- programs and chunks ---
    virtual int32_t getProgram() { return curProgram; }
    // Stores any number without checking it against numPrograms.
    virtual void setProgram(int32_t program) { curProgram = program; }
    virtual void setProgramName(char* name) { (void)name; }
    virtual void getProgramName(char* name) {
        // A null name is left alone; otherwise the name becomes the empty string.
        if (name) *name = 0;
    }
    virtual int32_t getChunk(void** data, bool isPreset = false) {
        (void)data, (void)isPreset;
        return 0;
    }
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset = false) {
        (void)data, (void)byteSize, (void)isPreset;
        return 0;
    }

    // --- set-up ---
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(int32_t size) { blockSize = size; }
    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }

    // --- editor ---
    virtual void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() const { return editor; }

    // --- record set-up helpers ---
    void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
    void setNumInputs(int32_t n) { cEffect.numInputs = n; }
    void setNumOutputs(int32_t n) { cEffect.numOutputs = n; }
    // These three differ only in the flag bit they hand to setFlag; passing false asks for that
    // bit to be cleared.
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    void setInitialDelay(int32_t delay) { cEffect.initialDelay = delay; }

    // --- host requests ---
    virtual int32_t getMasterVersion();
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);

protected:
    void setFlag(int32_t flag, bool state);

    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    // These are the defaults until the host calls setSampleRate or setBlockSize; getSampleRate and
    // getBlockSize report them as they stand.
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t numPrograms;
    int32_t numParams;
    int32_t curProgram = 0;
    // This is the record whose address getAeffect hands to the host, so it lives and dies with
    // this object.
    AEffect cEffect;
};

}  // namespace orv
