// Per-sample cost of the look-ahead envelope filters on a detector-like signal.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "RealtimeCounter.h"
#include "dsp/BlockConvolver.h"
#include "dsp/DirectConvolver.h"
#include "dsp/SlidingMax.h"

namespace orv {
namespace {

constexpr int kSignalLength = 1 << 16;

// Magnitudes of noise with occasional bursts, floored like the detector's.
std::vector<double> detectorSignal() {
    std::vector<double> signal(kSignalLength);
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    for (int i = 0; i < kSignalLength; ++i) {
        const double burst = (i / 4096) % 3 == 0 ? 2.0 : 0.5;
        signal[i] = std::max(1e-5, burst * dist(rng));
    }
    return signal;
}

// Runs step(v) over the whole signal per iteration.
template <typename Step>
void overSignal(benchmark::State& state, Step step) {
    const std::vector<double> signal = detectorSignal();
    for (auto _ : state) {
        for (double v : signal) step(v);
    }
    reportSamples(state, kSignalLength);
}

// One stereo sample per call.
void SlidingMaxPush(benchmark::State& state) {
    SlidingMax max;
    max.setWindow(static_cast<int>(state.range(0)));
    max.reset();
    overSignal(state, [&max](double v) { benchmark::DoNotOptimize(max.push(StereoPair{v, 1.0 - v})); });
}

// One stereo sample per call.
void BlockConvolverProcess(benchmark::State& state) {
    BlockConvolver convolver;
    convolver.setShapeLength(static_cast<int>(state.range(0)));
    convolver.reset();
    overSignal(state, [&convolver](double v) { benchmark::DoNotOptimize(convolver.process(v, v)); });
}

// Runs of 64 stereo samples, as the brickwall path hands them on: the FFT round against the
// time-domain sum, to find the length where one overtakes the other.
template <typename Convolver>
void ConvolverRun(benchmark::State& state) {
    Convolver convolver;
    convolver.setShapeLength(static_cast<int>(state.range(0)));
    convolver.reset();
    const std::vector<double> signal = detectorSignal();
    std::vector<StereoPair> pairs(kSignalLength);
    for (int i = 0; i < kSignalLength; ++i) pairs[i] = {signal[i], 1.0 - signal[i]};
    constexpr int kRun = 64;
    StereoPair out[kRun];
    for (auto _ : state) {
        for (int at = 0; at < kSignalLength; at += kRun) {
            convolver.run(pairs.data() + at, out, kRun);
            benchmark::DoNotOptimize(out);
        }
    }
    reportSamples(state, kSignalLength);
}

}  // namespace

BENCHMARK_TEMPLATE(ConvolverRun, BlockConvolver)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128);
BENCHMARK_TEMPLATE(ConvolverRun, DirectConvolver)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128);
BENCHMARK(SlidingMaxPush)->Arg(8)->Arg(64)->Arg(128)->Arg(512);
BENCHMARK(BlockConvolverProcess)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128);

}  // namespace orv
