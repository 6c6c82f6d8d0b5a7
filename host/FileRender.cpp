/*
 * Creates and configures an effect instance, and streams one sound file through it. openEffect
 * checks the channel counts and the process entry that the chosen precision needs, then sets rate,
 * block size and precision before any state, program or parameters. renderFile resumes the effect
 * and runs renderStream with input and output meters and a latency compensator. It then suspends
 * the effect, finishes the writer and gathers the figures into a RenderReport; committing the
 * output is left to the caller.
 */
#include "host/FileRender.h"

#include "host/BlockRenderer.h"
#include "host/EffectSettings.h"
#include "host/RenderError.h"

namespace orvrender {

namespace {

// Stereo in and out is required in every mode. The process-entry checks apply only when audio will
// be rendered, so listing or saving state works with an effect that lacks them.
void checkEffectShape(Effect& effect, const std::string& path, const RenderOptions& options) {
    if (effect.inputs() != 2 || effect.outputs() != 2)
        throw RenderError("plug-in " + path + " has " + std::to_string(effect.inputs()) + " inputs and " +
                          std::to_string(effect.outputs()) + " outputs; two of each are needed");
    if (!options.rendersAudio()) return;
    if (options.doublePrecision && !effect.hasFlag(effFlagsCanDoubleReplacing))
        throw RenderError("plug-in " + path + " cannot process 64-bit samples (--double)");
    if (!options.doublePrecision && !effect.hasFlag(effFlagsCanReplacing))
        throw RenderError("plug-in " + path + " has no replacing 32-bit process entry");
}

}  // namespace

std::unique_ptr<Effect> openEffect(const PluginModule& module, const RenderOptions& options, float sampleRate) {
    auto effect = std::make_unique<Effect>(module);
    checkEffectShape(*effect, module.path(), options);
    effect->setSampleRate(sampleRate);
    effect->setBlockSize(options.blockSize);
    effect->setProcessPrecision(options.doublePrecision);
    applySettings(*effect, options);
    return effect;
}

// An empty target or an empty input means there is nothing to compare. Equal strings are caught
// directly, and sameFile catches different paths to one file.
void refuseToOverwrite(const std::string& target, const std::string& what, const std::string& input) {
    if (!target.empty() && !input.empty() && (target == input || sameFile(target, input)))
        throw RenderError(what + " would overwrite INPUT " + input);
}

RenderReport renderFile(Effect& effect, SoundFileReader& reader, AtomicFile& output, int format,
                        const RenderOptions& options, const std::string& inputPath, bool showProgress) {
    SoundFileWriter writer(output, format, 2, reader.sampleRate());
    // The input meter follows the reader's channel count; the output meter is built from the rate
    // alone.
    SignalMeter inputMeter(reader.sampleRate(), reader.channels()), outputMeter(reader.sampleRate());
    effect.resume();
    LatencyCompensator compensator(effect.initialDelay(), options.compensateLatency);
    RenderTotals totals;
    {
        // Scoped so the progress bar is destroyed before the effect is suspended and the report is
        // built.
        ProgressBar progress(showProgress, reader.frames());
        totals = renderStream(effect, {reader, writer, inputMeter, outputMeter}, compensator, progress,
                              options.blockSize, options.doublePrecision);
    }
    // Suspended before the writer is finished. The output stays uncommitted, so the caller can
    // commit it together with its other files.
    effect.suspend();
    writer.finish();

    RenderReport report;
    report.inputPath = inputPath;
    report.outputPath = output.target();
    report.pluginPath = effect.path();
    // Falls back to the plug-in path when the effect reports an empty name.
    report.effectName = effect.name().empty() ? effect.path() : effect.name();
    report.sampleRate = reader.sampleRate();
    report.inputChannels = reader.channels();
    // Uses the frame count from renderStream, not from the reader's header.
    report.frames = totals.inputFrames;
    report.blockSize = options.blockSize;
    report.doublePrecision = options.doublePrecision;
    report.latency = totals.latency;
    report.latencyCompensated = options.compensateLatency;
    report.input = inputMeter.figures();
    report.output = outputMeter.figures();
    report.processingSeconds = totals.processingSeconds;
    return report;
}

}  // namespace orvrender
