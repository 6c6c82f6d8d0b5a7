/*
 * Picks the kind of run from the options and drives it. That is either a single render or listing
 * run, or, for batch and demo, any listings first and then the batch or demo. A single run checks
 * for clashing output paths and opens the input and every output before loading the plug-in. It
 * then lists, renders, saves state and writes the JSON report, and commits all outputs together.
 */
#include "host/RenderJob.h"

#include <optional>
#include <vector>

#include "host/AtomicFile.h"
#include "host/BatchRender.h"
#include "host/DemoRender.h"
#include "host/EffectListing.h"
#include "host/EffectSettings.h"
#include "host/FileRender.h"
#include "host/OutputFormat.h"
#include "host/PluginModule.h"
#include "host/RenderError.h"

namespace orvrender {

namespace {

// The rate given to an effect opened only for listings, when no input supplies one.
constexpr float kListingSampleRate = 44100.0f;

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Nothing we write may replace INPUT, and no two outputs may share a file.
void checkWrittenFiles(const RenderOptions& options) {
    // An empty path means that file was not asked for; both refuseToOverwrite and the pairwise
    // check skip it.
    const std::vector<std::pair<std::string, std::string>> written = {
        {options.output, "OUTPUT"}, {options.saveStateFile, "--save-state"}, {options.jsonFile, "--json"}};
    // Compares each pair once: with three entries that is OUTPUT with --save-state, OUTPUT with
    // --json, and --save-state with --json.
    for (size_t i = 0; i < written.size(); ++i) {
        refuseToOverwrite(written[i].first, written[i].second, options.input);
        for (size_t j = i + 1; j < written.size(); ++j)
            if (!written[i].first.empty() && !written[j].first.empty() &&
                (written[i].first == written[j].first || sameFile(written[i].first, written[j].first)))
                throw RenderError(written[i].second + " and " + written[j].second + " name the same file");
    }
}

void printListings(Effect& effect, const RenderOptions& options, std::ostream& listing) {
    if (options.listPrograms) listing << listPrograms(effect);
    if (options.listParams) listing << listParameters(effect);
    listing.flush();
}

// INPUT OUTPUT, or only listings and --save-state. Every file is opened before the plug-in
// is loaded, and all are put in place together once everything has succeeded.
void runSingle(const RenderOptions& options, const std::string& pluginPath, std::ostream& listing, std::ostream& reportOut) {
    checkWrittenFiles(options);
    std::optional<SoundFileReader> reader;
    int format = 0;
    if (!options.input.empty()) {
        // Reading the input first supplies the sample rate and source format from which the output
        // format is derived.
        reader.emplace(options.input);
        format = outputFormat(options.output, reader->format(), options.format);
    }
    PendingOutputs outputs;
    AtomicFile* audio = reader ? &outputs.open(options.output, "") : nullptr;
    AtomicFile* state = options.saveStateFile.empty() ? nullptr : &outputs.open(options.saveStateFile, "cannot save state");
    // The JSON report is opened only when there is an input to render; without one, --json writes
    // nothing.
    AtomicFile* json = reader && !options.jsonFile.empty() ? &outputs.open(options.jsonFile, "cannot write report") : nullptr;

    PluginModule module(pluginPath);
    // Without an input, the effect is opened at kListingSampleRate.
    const auto effect = openEffect(module, options, reader ? static_cast<float>(reader->sampleRate()) : kListingSampleRate);
    printListings(*effect, options, listing);
    std::optional<RenderReport> report;
    if (reader) report = renderFile(*effect, *reader, *audio, format, options, options.input, !options.quiet);
    // State is taken after rendering, so it reflects the effect as processing left it.
    if (state) state->write(savedState(*effect));
    // report is always set when json is, because json is opened only when a reader exists.
    if (json) json->write(bytesOf(reportJson(*report) + "\n"));
    outputs.commitAll();
    // Printed only after commitAll, so the summary appears once every file is in place.
    if (report && !options.quiet) reportOut << reportText(*report) << std::flush;
}

}  // namespace

int runRenderJob(const RenderOptions& options, std::ostream& listing, std::ostream& reportOut) {
    // An empty --plugin value means the default search.
    const std::string pluginPath = options.pluginPath.empty() ? defaultPluginPath() : options.pluginPath;
    if (!options.batch() && !options.demo) {
        runSingle(options, pluginPath, listing, reportOut);
        return kExitSuccess;
    }
    // In batch and demo runs, listings come from a separate instance opened once, before any
    // rendering.
    if (options.listPrograms || options.listParams) {
        PluginModule module(pluginPath);
        printListings(*openEffect(module, options, kListingSampleRate), options, listing);
    }
    if (options.demo) {
        runDemo(options, pluginPath, reportOut);
        return kExitSuccess;
    }
    return runBatch(options, pluginPath, reportOut);
}

}  // namespace orvrender
