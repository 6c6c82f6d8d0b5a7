// The editor's cost while audio flows and every meter moves: one working idle pass (meter
// read-out, meter and readout updates, redrawing what changed) and one repaint of the whole
// window. The idle runs every 40 ms, so CPU per pass / 40 ms is the share of one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editor/Editor.h"
#include "editor/MyFrame.h"
#include "gui/DetachedWindow.h"
#include "plugin/Plugin.h"

namespace {

constexpr int kRate = 44100;
constexpr int kIdleSamples = kRate / 25;  // 40 ms

uint32_t benchTicks = 1000;
uint32_t readBenchTicks() { return benchTicks; }

intptr_t VSTCALLBACK hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The effect with its window open, and 40 ms blocks of a signal whose level swings over 30 dB
// at 1.3 Hz with peaks above full scale, so that every bar, marker and readout keeps moving.
class OpenEditor {
public:
    explicit OpenEditor(int meterMode) : plugin(std::make_unique<orv::Plugin>(&hostCallback)) {
        plugin->setSampleRate(kRate);
        plugin->setParameter(18, meterMode == 0 ? 0.25f : 0.75f);
        editor = static_cast<orv::Editor*>(plugin->getEditor());
        editor->setTickSource(&readBenchTicks);
        editor->setWindowFactory(&orv::DetachedWindow::make);
        static int parent;
        editor->open(&parent);
        for (auto* v : {&inL, &inR, &outL, &outR}) v->resize(kIdleSamples);
        play();
    }
    ~OpenEditor() { editor->close(); }

    // 40 ms of audio, then the clock moves on by as much.
    void play() {
        for (int i = 0; i < kIdleSamples; ++i, ++sample) {
            const double t = static_cast<double>(sample) / kRate;
            const double level = 2.0 * std::pow(10.0, -1.5 * (0.5 + 0.5 * std::sin(2.0 * M_PI * 1.3 * t)));
            inL[i] = static_cast<float>(level * std::sin(2.0 * M_PI * 220.0 * t));
            inR[i] = static_cast<float>(0.7 * level * std::sin(2.0 * M_PI * 330.0 * t));
        }
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        plugin->processReplacing(ins, outs, kIdleSamples);
        benchTicks += orv::Editor::kIdleIntervalMs;
    }

    std::unique_ptr<orv::Plugin> plugin;
    orv::Editor* editor;
    std::vector<float> inL, inR, outL, outR;
    long sample = 0;
};

void EditorIdlePass(benchmark::State& state) {
    OpenEditor open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        open.play();
        state.ResumeTiming();
        open.editor->idle();
    }
    state.counters["core_percent_at_40ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 0.040 / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EditorIdlePass)->Arg(0)->Arg(1)->ArgName("kmode");

void EditorFullRepaint(benchmark::State& state) {
    OpenEditor open(static_cast<int>(state.range(0)));
    orv::MyFrame* frame = open.editor->getMyFrame();
    for (auto _ : state) {
        frame->setDirty(true);
        frame->idle();
    }
}
BENCHMARK(EditorFullRepaint)->Arg(0)->Arg(1)->ArgName("kmode");

}  // namespace
