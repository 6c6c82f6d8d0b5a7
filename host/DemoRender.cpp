/*
 * Runs the demo: writes the built-in stereo programme as a float WAV in the demo folder, then
 * renders that one input twice, each time through a fresh effect instance. The second run adds an
 * Oversample assignment on top of the first run's options. The rendered files and the optional
 * JSON report are opened as pending outputs before the input is written and the plug-in is loaded,
 * and are committed together only after both renders succeed. The two reports then become a table
 * with one column per run, or a JSON object keyed "default" and "oversampled".
 */
#include "host/DemoRender.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "host/AtomicFile.h"
#include "host/DemoProgramme.h"
#include "host/FileRender.h"
#include "host/Formatted.h"
#include "host/OutputFormat.h"
#include "host/PluginModule.h"
#include "host/RenderError.h"
#include "host/RenderReport.h"

namespace orvrender {

namespace {

// Used when the command line names no program, so both runs start from the same named program even
// when --program is absent.
constexpr const char* kDemoProgram = "Default";

// Unlike the render outputs, this file is committed at once, because both runs read it back from
// disk. The programme vector holds interleaved stereo samples, so its frame count is half its
// size: 96000 values make 48000 frames.
void writeDemoInput(const std::string& path) {
    const std::vector<double> programme = demoProgramme();
    AtomicFile file(path);
    SoundFileWriter writer(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, kDemoSampleRate);
    writer.write(programme.data(), static_cast<int64_t>(programme.size() / 2));
    writer.finish();
    file.commit();
}

// One render of the demo: its column heading, the options it runs with, and the file it writes.
struct DemoRun {
    const char* title;
    RenderOptions options;
    std::string output;
};

// Builds one table line with a 12-wide label, a 16-wide input column and a 22-wide column per run,
// then trims the trailing padding. A line of only spaces becomes empty, because find_last_not_of
// returns npos and npos + 1 wraps to 0.
std::string row(const char* what, const std::string& input, const std::vector<std::string>& outputs) {
    std::string line = formatted("  %-12s %-16s", what, input.c_str());
    for (const std::string& output : outputs) line += formatted(" %-22s", output.c_str());
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\n";
}

// Expects at least one report, with reports in the same order and count as runs. The heading and
// the input column come from the first report, since both runs read the same input.
std::string demoText(const std::vector<DemoRun>& runs, const std::vector<RenderReport>& reports) {
    const RenderReport& first = reports.front();
    std::string text = formatted("Demo: %s, %.3f s at %d Hz, rendered through %s\n", first.inputPath.c_str(),
                                 first.durationSeconds(), first.sampleRate, first.effectName.c_str());
    std::vector<std::string> titles, samplePeaks, truePeaks, loudness, speeds, files;
    for (size_t i = 0; i < runs.size(); ++i) {
        titles.push_back(runs[i].title);
        samplePeaks.push_back(levelText(reports[i].output.samplePeakDb, "dBFS"));
        truePeaks.push_back(levelText(reports[i].output.truePeakDb, "dBTP"));
        loudness.push_back(loudnessText(reports[i].output));
        speeds.push_back(realtimeText(reports[i].realtimeFactor()));
        files.push_back(std::filesystem::path(reports[i].outputPath).filename().string());
    }
    text += row("", "input", titles);
    text += row("sample peak", levelText(first.input.samplePeakDb, "dBFS"), samplePeaks);
    text += row("true peak", levelText(first.input.truePeakDb, "dBTP"), truePeaks);
    text += row("loudness", loudnessText(first.input), loudness);
    // Reading the input takes no processing, so its speed cell stays empty.
    text += row("speed", "", speeds);
    text += row("file", std::filesystem::path(first.inputPath).filename().string(), files);
    text += "With \"Oversample\" off the limiter holds the samples under the ceiling, but the waveform between\n"
            "them can pass it (the true peak); with it on, inter-sample peaks are detected too, at the speed shown.\n";
    return text;
}

// Assumes exactly two reports in run order: the plain run first, the oversampled run second.
std::string demoJson(const std::vector<RenderReport>& reports) {
    return "{\n  \"default\": " + reportJson(reports[0], 2) + ",\n  \"oversampled\": " + reportJson(reports[1], 2) + "\n}\n";
}

}  // namespace

// The steps run in a fixed order: folder, overwrite checks, pending outputs, demo input, plug-in
// load, renders, JSON, commit, printed table. Any throw before commitAll skips the commit of every
// output.
void runDemo(const RenderOptions& options, const std::string& pluginPath, std::ostream& report) {
    std::error_code error;
    std::filesystem::create_directories(options.demoFolder, error);
    if (error) throw RenderError("cannot create folder " + options.demoFolder + ": " + error.message());
    const std::string folder = options.demoFolder + "/";
    const std::string input = folder + kDemoInputName;

    RenderOptions plain = options;
    // A --program given on the command line wins; the demo program is used only when it is absent.
    if (!plain.program) plain.program = kDemoProgram;
    // Copied from plain after the fallback, so both runs share the program and any other
    // assignments, and the Oversample assignment comes after them.
    RenderOptions oversampled = plain;
    oversampled.assignments.push_back({"Oversample", std::nullopt, "on"});
    std::vector<DemoRun> runs = {{"\"Default\"", plain, folder + kDemoOutputName},
                                 {"Oversample on", oversampled, folder + kDemoOversampledName}};

    // Checks each demo output against the --json path, so the report cannot replace a rendered
    // file.
    for (const DemoRun& run : runs) refuseToOverwrite(options.jsonFile, "--json", run.output);
    PendingOutputs outputs;
    std::vector<AtomicFile*> audio;
    for (const DemoRun& run : runs) audio.push_back(&outputs.open(run.output, ""));
    AtomicFile* json = options.jsonFile.empty() ? nullptr : &outputs.open(options.jsonFile, "cannot write report");
    // Written only after every output has been opened, so a failure to open one stops the run
    // before the input is written.
    writeDemoInput(input);

    const PluginModule module(pluginPath);
    std::vector<RenderReport> reports;
    for (size_t i = 0; i < runs.size(); ++i) {
        // A new reader per run, so each render starts at the first frame of the input.
        SoundFileReader reader(input);
        const int format = outputFormat(runs[i].output, reader.format(), options.format);
        // A fresh effect per run, so no state carries over from the first render into the second.
        const auto effect = openEffect(module, runs[i].options, static_cast<float>(reader.sampleRate()));
        reports.push_back(renderFile(*effect, reader, *audio[i], format, runs[i].options, input, !options.quiet));
    }
    if (json) {
        const std::string text = demoJson(reports);
        json->write(std::vector<uint8_t>(text.begin(), text.end()));
    }
    outputs.commitAll();
    if (!options.quiet) report << demoText(runs, reports) << std::flush;
}

}  // namespace orvrender
