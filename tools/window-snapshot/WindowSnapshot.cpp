// Plays the built-in demo programme through the effect with its editor open on a window of no
// platform, runs the editor's idle every 40 ms of audio (its clock is the audio's), and writes
// what the window shows at the loudest second as PNG.
//
//   orvmorix-window-snapshot OUTPUT.png [peak|k12|k14|k20]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "editor/Editor.h"
#include "editor/MyFrame.h"
#include "gui/DetachedWindow.h"
#include "host/DemoProgramme.h"
#include "plugin/Plugin.h"
#include "vst/StepHelpers.h"

namespace {

// One idle step is 40 ms of audio, a 25th of the sample rate, so 25 steps make one second.
constexpr int kIdleSamples = orvrender::kDemoSampleRate / 25;  // 40 ms

// The editor's clock reads this value. main advances it by 40 per step, so time passes only as
// audio is processed.
uint32_t audioTicks = 1000;
uint32_t readAudioTicks() { return audioTicks; }

// Reports a host version of 2400 and answers every other request with 0.
intptr_t VSTCALLBACK hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Start of the second (in idle steps) with the most energy.
size_t loudestStep(const std::vector<double>& interleaved) {
    // The programme is interleaved stereo, so its frame count is size / 2; any trailing partial
    // step is dropped.
    const size_t steps = interleaved.size() / 2 / kIdleSamples;
    std::vector<double> energy(steps, 0.0);
    for (size_t s = 0; s < steps; ++s)
        for (size_t i = s * kIdleSamples * 2; i < (s + 1) * kIdleSamples * 2; ++i) energy[s] += interleaved[i] * interleaved[i];
    size_t best = 0;
    double bestSum = -1.0;
    // A 25-step window, one second long, slides along the per-step energies. On a tie the earlier
    // start is kept, since only a larger sum replaces it.
    for (size_t s = 0; s + 25 <= steps; ++s) {
        double sum = 0.0;
        for (size_t k = s; k < s + 25; ++k) sum += energy[k];
        if (sum > bestSum) bestSum = sum, best = s;
    }
    // For example, if the loudest second begins at step 30, this returns 55, and main processes
    // steps 0 to 54.
    return best + 25;  // the end of that second: the meters have seen all of it
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvmorix-window-snapshot OUTPUT.png [peak|k12|k14|k20]\n");
        return 2;
    }
    const std::string mode = argc > 2 ? argv[2] : "peak";
    const char* const modes[] = {"peak", "k12", "k14", "k20"};
    int modeIndex = -1;
    for (int i = 0; i < 4; ++i)
        if (mode == modes[i]) modeIndex = i;
    if (modeIndex < 0) {
        std::fprintf(stderr, "unknown meter mode '%s'\n", mode.c_str());
        return 2;
    }

    auto plugin = std::make_unique<orv::Plugin>(&hostCallback);
    if (!plugin->isComplete()) return 1;
    plugin->setSampleRate(static_cast<float>(orvrender::kDemoSampleRate));
    // Parameter 18 gets step 0 of 2 for peak and step 1 otherwise. Parameter 9 gets steps 0, 1 and
    // 2 of 3 for k12, k14 and k20.
    plugin->setParameter(18, orv::stepValue(modeIndex == 0 ? 0 : 1, 2));
    if (modeIndex > 0) plugin->setParameter(9, orv::stepValue(modeIndex - 1, 3));
    auto* editor = static_cast<orv::Editor*>(plugin->getEditor());
    editor->setTickSource(&readAudioTicks);
    editor->setWindowFactory(&orv::DetachedWindow::make);
    // Its address serves only as a non-null parent for open, since the detached window factory
    // needs no platform window.
    static int parent;
    if (!editor->open(&parent)) return 1;

    const std::vector<double> programme = orvrender::demoProgramme();
    const size_t lastStep = loudestStep(programme);
    std::vector<float> inL(kIdleSamples), inR(kIdleSamples), outL(kIdleSamples), outR(kIdleSamples);
    for (size_t step = 0; step < lastStep; ++step) {
        for (int i = 0; i < kIdleSamples; ++i) {
            inL[i] = static_cast<float>(programme[(step * kIdleSamples + i) * 2]);
            inR[i] = static_cast<float>(programme[(step * kIdleSamples + i) * 2 + 1]);
        }
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        plugin->processReplacing(ins, outs, kIdleSamples);
        // The tick advances before idle, so each idle sees 40 ms more time, matching the block
        // just processed.
        audioTicks += 40;
        editor->idle();
    }

    const orv::Surface& surface = editor->getMyFrame()->surface();
    std::vector<unsigned char> rgba(static_cast<size_t>(surface.width()) * surface.height() * 4);
    for (int32_t y = 0; y < surface.height(); ++y)
        for (int32_t x = 0; x < surface.width(); ++x) {
            const uint32_t p = surface.pixel(x, y);
            unsigned char* o = &rgba[(static_cast<size_t>(y) * surface.width() + x) * 4];
            // Each pixel is packed as 0xRRGGBB; its bytes are written as R, G and B, with alpha
            // fixed at 255.
            o[0] = p >> 16 & 0xFF, o[1] = p >> 8 & 0xFF, o[2] = p & 0xFF, o[3] = 0xFF;
        }
    // The row stride is width * 4 bytes.
    const bool written = stbi_write_png(argv[1], surface.width(), surface.height(), 4, rgba.data(), surface.width() * 4) != 0;
    editor->close();
    std::printf("%s: %s metering, %.2f s into the demo programme\n", argv[1], mode.c_str(),
                static_cast<double>(lastStep * kIdleSamples) / orvrender::kDemoSampleRate);
    return written ? 0 : 1;
}
