// The editor's cost while its window is open, headless, with audio flowing through the effect and
// every meter moving: the idle pass with host automation moving every knob at the 40 ms rate, a
// full repaint of the 524 × 462 window, and a host idle call that the throttle turns away. The pass's counter core_percent is the share of one core that 25
// passes a second take. The copy to a native window (XPutImage, SetDIBitsToDevice) is not in it:
// the stand-in window copies the presented pixels into memory instead.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "editor/Editor.h"
#include "editor/MyFrame.h"
#include "plugin/Plugin.h"

namespace orv {
namespace {

intptr_t VSTCALLBACK benchHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::atomic<uint32_t> benchTicks{1000};
uint32_t readBenchTicks() { return benchTicks.load(); }

// Keeps what is presented, as a window's back buffer would.
class MemoryWindow : public PlatformWindow {
public:
    MemoryWindow(int32_t width, int32_t height) : width_(width), pixels_(static_cast<size_t>(width) * height) {}
    void present(const SurfaceView& surface, const PixelRect& r) override {
        for (int32_t y = r.top; y < r.bottom; ++y)
            std::copy(surface.pixels + static_cast<size_t>(y) * surface.stride + r.left,
                      surface.pixels + static_cast<size_t>(y) * surface.stride + r.right,
                      pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + r.left);
    }
    void pumpEvents() override {}
    void takeFocus() override {}
    void setClipboardText(const std::string&) override {}
    std::string clipboardText() override { return {}; }
    void* nativeHandle() const override { return nullptr; }

private:
    int32_t width_;
    std::vector<uint32_t> pixels_;
};

constexpr int kRate = 44100;
constexpr int kPassSamples = kRate / 25;  // the audio between two passes

struct OpenEditor {
    // meterMode 0: peak metering; 1: K-12.
    explicit OpenEditor(int meterMode = 0) : plugin(std::make_unique<Plugin>(&benchHost)) {
        plugin->setSampleRate(kRate);
        plugin->setParameter(18, meterMode == 0 ? 0.25f : 0.75f);
        for (auto* v : {&inL, &inR, &outL, &outR}) v->resize(kPassSamples);
        editor = static_cast<Editor*>(plugin->getEditor());
        editor->setTickSource(&readBenchTicks);
        editor->setWindowFactory([](void*, int32_t w, int32_t h, PlatformWindowListener&) {
            return std::unique_ptr<PlatformWindow>(new MemoryWindow(w, h));
        });
        ok = editor->open(this);
        play();
        pass();
    }
    ~OpenEditor() { editor->close(); }
    void pass() {
        benchTicks += Editor::kIdleIntervalMs;
        editor->idle();
    }
    // 40 ms of a tone whose level swings over 30 dB at 1.3 Hz with peaks above full scale, so that
    // every bar, marker and readout keeps moving and the limiter keeps reducing.
    void play() {
        constexpr double kTwoPi = 6.283185307179586;
        for (int i = 0; i < kPassSamples; ++i, ++sample) {
            const double t = static_cast<double>(sample) / kRate;
            const double level = 2.0 * std::pow(10.0, -1.5 * (0.5 + 0.5 * std::sin(kTwoPi * 1.3 * t)));
            inL[static_cast<size_t>(i)] = static_cast<float>(level * std::sin(kTwoPi * 220.0 * t));
            inR[static_cast<size_t>(i)] = static_cast<float>(0.7 * level * std::sin(kTwoPi * 330.0 * t));
        }
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        plugin->processReplacing(ins, outs, kPassSamples);
    }
    std::unique_ptr<Plugin> plugin;
    Editor* editor = nullptr;
    bool ok = false;
    std::vector<float> inL, inR, outL, outR;
    long sample = 0;
};

constexpr int32_t kKnobParameters[] = {0, 1, 2, 3, 5, 13};

void BM_EditorIdlePassAllKnobsAndMetersMoving(benchmark::State& state) {
    OpenEditor open(static_cast<int>(state.range(0)));
    if (!open.ok) return state.SkipWithError("the editor did not open");
    float phase = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        open.play();  // the audio thread's work, not the editor's
        state.ResumeTiming();
        phase = phase >= 0.99f ? 0.0f : phase + 0.013f;
        for (int32_t index : kKnobParameters) open.plugin->setParameter(index, phase);
        open.pass();
    }
    // 25 passes a second: seconds per pass × 25 × 100 %.
    state.counters["core_percent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 2500.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditorIdlePassAllKnobsAndMetersMoving)->Arg(0)->Arg(1)->ArgName("kmode")->Unit(benchmark::kMicrosecond);

void BM_EditorFullRepaint(benchmark::State& state) {
    OpenEditor open(static_cast<int>(state.range(0)));
    if (!open.ok) return state.SkipWithError("the editor did not open");
    for (auto _ : state) {
        open.editor->getMyFrame()->invalid();
        open.editor->getMyFrame()->idle();
    }
}
BENCHMARK(BM_EditorFullRepaint)->Arg(0)->Arg(1)->ArgName("kmode")->Unit(benchmark::kMicrosecond);

void BM_EditorThrottledHostIdle(benchmark::State& state) {
    OpenEditor open;
    if (!open.ok) return state.SkipWithError("the editor did not open");
    for (auto _ : state) open.editor->idle();
}
BENCHMARK(BM_EditorThrottledHostIdle);

}  // namespace
}  // namespace orv
