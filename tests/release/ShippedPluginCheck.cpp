// Loads a shipped plug-in file (from an install tree or an unpacked archive) as a host does and
// checks what a host and a listener would notice first: both entries, the identity, the shape,
// and a +6 dBFS tone limited under the 0 dB ceiling in 32 and 64 bits. Prints one line per
// failed check; exits 0 only when every check holds.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/VstHost.h"

namespace {

int failures = 0;

void check(bool holds, const std::string& what) {
    if (holds) return;
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
}

template <typename Sample>
double limitedPeak(orvtest::TestHost& host) {
    std::vector<Sample> in(44100), outL, outR;
    for (size_t n = 0; n < in.size(); ++n) in[n] = static_cast<Sample>(2.0 * std::sin(2.0 * 3.141592653589793 * 440.0 * n / 44100.0));
    host.process(in, in, outL, outR, 512);
    double peak = 0.0;
    for (size_t n = 0; n < in.size(); ++n) peak = std::fmax(peak, std::fmax(std::fabs(outL[n]), std::fabs(outR[n])));
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvmorix-shipped-check PLUGIN\n");
        return 2;
    }
    orvtest::PluginModule module(argv[1]);
    check(module.loaded(), std::string("loads and exports VSTPluginMain: ") + argv[1]);
    check(module.mainEntry() == module.entry(), "exports main as the same entry");
    if (!module.loaded()) return 1;
    orvtest::TestHost host;
    check(host.open(module.entry()), "VSTPluginMain returns an effect");
    if (!host.effect()) return 1;
    const AEffect* effect = host.effect();
    check(effect->magic == kEffectMagic, "the record is a VST 2.4 effect");
    check(host.text(effGetEffectName) == "Orv Morix", "named \"Orv Morix\", not \"" + host.text(effGetEffectName) + "\"");
    check(host.dispatch(effGetVendorVersion) == ORV_VENDOR_VERSION, "vendor version " + std::to_string(ORV_VENDOR_VERSION));
    check(effect->numInputs == 2 && effect->numOutputs == 2 && effect->numParams == 26, "two inputs, two outputs, 26 parameters");
    host.setSampleRate(44100.0f);
    host.dispatch(effSetBlockSize, 0, 512);
    host.dispatch(effMainsChanged, 0, 1);
    const double single = limitedPeak<float>(host), twice = limitedPeak<double>(host);
    for (const double peak : {single, twice})
        check(peak <= 1.0 && peak > 0.5, "a +6 dBFS tone limited under 0 dBFS (peak " + std::to_string(peak) + ")");
    host.dispatch(effMainsChanged, 0, 0);
    check(host.close() == 1, "closes");
    if (failures == 0) std::printf("%s: every check holds\n", argv[1]);
    return failures == 0 ? 0 : 1;
}
