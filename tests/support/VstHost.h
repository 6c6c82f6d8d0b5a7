// A small VST 2.4 host for tests: loads the built plug-in module, calls VSTPluginMain with
// its own callback, and records what the plug-in asks of the host.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vst/vst2.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifndef ORV_PLUGIN_PATH
#error "ORV_PLUGIN_PATH must name the built plug-in module"
#endif

namespace orvtest {

// The loaded module; unloaded when the object goes.
class PluginModule {
public:
    // The module counts as loaded once the library opens; both entry points are looked up only
    // then and each stays null when its symbol is absent.
    explicit PluginModule(const std::string& path = ORV_PLUGIN_PATH) {
#if defined(_WIN32)
        std::wstring wide(path.begin(), path.end());
        handle_ = LoadLibraryW(wide.c_str());
        // Through void (*)(), which converts to any function pointer without a warning.
        using AnyFunction = void (*)();
        if (handle_)
            entry_ = reinterpret_cast<VstPluginMainProc>(
                reinterpret_cast<AnyFunction>(GetProcAddress(handle_, "VSTPluginMain")));
        if (handle_)
            mainEntry_ =
                reinterpret_cast<VstPluginMainProc>(reinterpret_cast<AnyFunction>(GetProcAddress(handle_, "main")));
#else
        // RTLD_NOW resolves every symbol when the module loads, so an unresolved one fails here
        // and not at a later call; RTLD_LOCAL keeps the module's symbols out of the global
        // namespace.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) entry_ = reinterpret_cast<VstPluginMainProc>(dlsym(handle_, "VSTPluginMain"));
        if (handle_) mainEntry_ = reinterpret_cast<VstPluginMainProc>(dlsym(handle_, "main"));
#endif
    }
    // Unloading takes the module's code with it, so every instance created through its entry must
    // have been closed before this runs.
    ~PluginModule() {
#if defined(_WIN32)
        if (handle_) FreeLibrary(handle_);
#else
        if (handle_) dlclose(handle_);
#endif
    }
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // Only VSTPluginMain makes the module usable; the legacy main entry alone does not.
    bool loaded() const { return handle_ != nullptr && entry_ != nullptr; }
    VstPluginMainProc entry() const { return entry_; }
    VstPluginMainProc mainEntry() const { return mainEntry_; }

    // One process-wide module, as a host keeps it loaded across instances.
    static PluginModule& shared() {
        // A function-local static is built on the first call and lives until the program exits, so
        // every TestHost that uses the default entry shares one loaded module.
        static PluginModule module;
        return module;
    }

private:
#if defined(_WIN32)
    HMODULE handle_ = nullptr;
#else
    void* handle_ = nullptr;
#endif
    VstPluginMainProc entry_ = nullptr;
    VstPluginMainProc mainEntry_ = nullptr;
};

// Host-side state of one instance; the callback finds it through AEffect::user... which belongs
// to the host only after creation, so creation goes through a thread-local "current host".
class TestHost {
public:
    // One callback call as recorded; the pointer argument is not kept, only the scalar arguments.
    struct Request {
        int32_t opcode;
        int32_t index;
        intptr_t value;
        float opt;
    };

    TestHost() = default;
    ~TestHost() { close(); }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Creates an instance through VSTPluginMain; false when the plug-in returned null.
    bool open(VstPluginMainProc entry = PluginModule::shared().entry()) {
        // Without an entry point no instance is created and effect_ stays null.
        if (!entry) return false;
        // The plug-in may call back inside VSTPluginMain, before user can be set, so the callback
        // finds this host through the thread-local slot; clearing it afterwards keeps later calls
        // without a user from reaching this host.
        creating() = this;
        effect_ = entry(&TestHost::callback);
        creating() = nullptr;
        // From here on the callback finds this host through user, from any thread.
        if (effect_) effect_->user = this;
        return effect_ != nullptr;
    }

    // effClose; the plug-in deletes itself.
    intptr_t close() {
        // Closing before open or a second time does nothing and returns 0.
        if (!effect_) return 0;
        const intptr_t r = dispatch(effClose);
        // The plug-in has deleted itself during effClose, so the pointer must not be used again.
        effect_ = nullptr;
        return r;
    }

    AEffect* effect() const { return effect_; }

    // Needs an open instance: effect_ is dereferenced without a check.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0) {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }

    std::string text(int32_t opcode, int32_t index = 0) {
        char buffer[256];
        // The buffer is prefilled with 0x55 and a marker, so a test can tell whether the plug-in
        // wrote anything; the final NUL ends the string even if the marker's own terminator is
        // overwritten.
        std::memset(buffer, 0x55, sizeof(buffer));
        buffer[255] = 0;
        std::strcpy(buffer, "<untouched>");
        dispatch(opcode, index, 0, buffer);
        return buffer;
    }
    std::string parameterName(int32_t i) { return text(effGetParamName, i); }
    std::string parameterLabel(int32_t i) { return text(effGetParamLabel, i); }
    std::string parameterDisplay(int32_t i) { return text(effGetParamDisplay, i); }

    void setParameter(int32_t index, float value) { effect_->setParameter(effect_, index, value); }
    float getParameter(int32_t index) { return effect_->getParameter(effect_, index); }
    void setSampleRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }

    // Stereo processing of whole buffers in blocks of blockSize.
    template <typename Sample>
    void process(const std::vector<Sample>& inL, const std::vector<Sample>& inR, std::vector<Sample>& outL,
                 std::vector<Sample>& outR, int32_t blockSize = 512) {
        // Outputs take the inputs' length and start at zero; inR and the outputs are indexed with
        // inL's length, so both inputs must be equally long.
        outL.assign(inL.size(), Sample(0));
        outR.assign(inR.size(), Sample(0));
        for (size_t at = 0; at < inL.size(); at += static_cast<size_t>(blockSize)) {
            // The last block is the remainder: 1200 samples with blockSize 512 run as blocks of
            // 512, 512 and 176.
            const int32_t n = static_cast<int32_t>(std::min(static_cast<size_t>(blockSize), inL.size() - at));
            // The VST process calls take non-const pointers, so the const inputs are cast for the
            // call.
            Sample* ins[2] = {const_cast<Sample*>(inL.data() + at), const_cast<Sample*>(inR.data() + at)};
            Sample* outs[2] = {outL.data() + at, outR.data() + at};
            processBlock(ins, outs, n);
        }
    }
    // The Sample type picks the overload: float goes to processReplacing, double to
    // processDoubleReplacing.
    void processBlock(float** ins, float** outs, int32_t n) { effect_->processReplacing(effect_, ins, outs, n); }
    void processBlock(double** ins, double** outs, int32_t n) {
        effect_->processDoubleReplacing(effect_, ins, outs, n);
    }

    // --- what the host answers ---
    intptr_t versionAnswer = 2400;
    // Only when set does a canDo query for "acceptIOChanges" get 1.
    bool acceptIOChanges = false;
    // Atomic because the plug-in may ask about pins from its processing thread while the test
    // changes these; pin 0 is always reported connected, so these govern pin 1 only.
    std::atomic<bool> input1Connected{true};
    std::atomic<bool> output1Connected{true};
    // Runs before a pin query is answered, on the thread that asked (set it before processing).
    std::function<void(int32_t pin, bool input)> onPinQuery;

    // Returns a copy taken under the lock, so the caller can read it while callbacks keep
    // arriving.
    std::vector<Request> requests() {
        std::lock_guard<std::mutex> g(mutex_);
        return requests_;
    }
    size_t count(int32_t opcode) {
        std::lock_guard<std::mutex> g(mutex_);
        size_t n = 0;
        // Each matching request adds the bool's value of 1.
        for (const Request& r : requests_) n += r.opcode == opcode;
        return n;
    }
    void clearRequests() {
        std::lock_guard<std::mutex> g(mutex_);
        requests_.clear();
    }

private:
    static TestHost*& creating() {
        // thread_local, so opens running on different threads each see only their own host.
        static thread_local TestHost* host = nullptr;
        return host;
    }

    static intptr_t VSTCALLBACK callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                         float opt) {
        // user wins once open has set it; before that the slot of the creating thread is used.
        TestHost* host = (effect && effect->user) ? static_cast<TestHost*>(effect->user) : creating();
        // With no host at all, a version query still gets 2400 and everything else 0.
        if (!host) return opcode == audioMasterVersion ? 2400 : 0;
        return host->answer(opcode, index, value, ptr, opt);
    }

    intptr_t answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
        // Pin queries are never logged, so requests() and count() never contain
        // audioMasterPinConnected.
        if (opcode != audioMasterPinConnected) {
            std::lock_guard<std::mutex> g(mutex_);
            requests_.push_back({opcode, index, value, opt});
        }
        switch (opcode) {
            case audioMasterVersion:
                return versionAnswer;
            case audioMasterPinConnected: {
                // value 0 marks an input pin, which is passed on as input = true.
                if (onPinQuery) onPinQuery(index, value == 0);
                // 0 means connected.
                const bool connected = value == 0 ? (index == 0 || input1Connected.load())
                                                  : (index == 0 || output1Connected.load());
                // VST answers pin queries inversely: 0 for connected, 1 for not.
                return connected ? 0 : 1;
            }
            case audioMasterCanDo:
                return (acceptIOChanges && ptr && std::strcmp(static_cast<const char*>(ptr), "acceptIOChanges") == 0)
                           ? 1
                           : 0;
            // An I/O change is always accepted, whatever acceptIOChanges says.
            case audioMasterIOChanged:
                return 1;
            default:
                return 0;
        }
    }

    AEffect* effect_ = nullptr;
    std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace orvtest
