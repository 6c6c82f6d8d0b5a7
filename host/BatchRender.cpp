/*
 * Renders many input files through one loaded plug-in module, one output per input in a shared
 * folder. A pool of threads pulls file indices from an atomic counter. Output names are worked out
 * and checked for clashes before any work starts, and each file's outcome is kept in its own
 * FileResult slot. The summary and the optional JSON document are built from those slots after
 * every thread has joined. A failure in one file is stored as that file's error text and does not
 * stop the others.
 */
#include "host/BatchRender.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/AtomicFile.h"
#include "host/FileRender.h"
#include "host/Formatted.h"
#include "host/OutputFormat.h"
#include "host/PluginModule.h"
#include "host/RenderError.h"
#include "host/RenderReport.h"

namespace orvrender {

namespace {

struct FileResult {
    std::string input;
    std::string output;
    std::optional<RenderReport> report;
    std::string error;  // when there is no report
};

std::string lowerExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    // No dot, or a dot only at the start as in ".hidden", means no extension; "Mix.FLAC" gives
    // "flac".
    if (dot == std::string::npos || dot == 0) return {};
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string summaryLine(const FileResult& result) {
    // A file without a report prints its error text instead of levels.
    if (!result.report) return "orvmorix-render: " + result.input + ": " + result.error + "\n";
    const RenderReport& r = *result.report;
    return result.input + " -> " + result.output + ": peak " + levelText(r.output.samplePeakDb, "dBFS") + ", true peak " +
           levelText(r.output.truePeakDb, "dBTP") + ", " + loudnessText(r.output) + " (input " +
           loudnessText(r.input) + (r.inputDualMono() ? ", dual mono" : "") + "), " + realtimeText(r.realtimeFactor()) +
           "\n";
}

std::string batchJson(const std::vector<FileResult>& results, size_t failed) {
    std::string json = "{\n  \"files\": [";
    for (size_t i = 0; i < results.size(); ++i) {
        const FileResult& result = results[i];
        json += i == 0 ? "\n    " : ",\n    ";
        if (result.report) {
            json += reportJson(*result.report, 4);
        } else {
            json += "{\"input_file\": " + jsonString(result.input) + ", \"output_file\": " + jsonString(result.output) +
                    ", \"error\": " + jsonString(result.error) + "}";
        }
    }
    json += "\n  ],\n";
    // rendered counts the files with a report; failed counts those without.
    json += "  \"rendered\": " + std::to_string(results.size() - failed) + ",\n";
    json += "  \"failed\": " + std::to_string(failed) + "\n}\n";
    return json;
}

void renderOne(const PluginModule& module, const RenderOptions& options, FileResult& result,
               const std::vector<std::string>& allInputs) {
    // The output is checked against every input of the batch, not only this file's own.
    for (const std::string& other : allInputs) refuseToOverwrite(result.output, "output " + result.output, other);
    SoundFileReader reader(result.input);
    const int format = outputFormat(result.output, reader.format(), options.format);
    PendingOutputs outputs;
    // The output is opened before a plug-in instance is, so an unwritable target fails first.
    AtomicFile& audio = outputs.open(result.output, "");
    const auto effect = openEffect(module, options, static_cast<float>(reader.sampleRate()));
    result.report = renderFile(*effect, reader, audio, format, options, result.input, false);
    outputs.commitAll();
}

int jobCount(const RenderOptions& options, size_t files) {
    // hardware_concurrency may return 0, hence the floor of 1. The count is then capped by the
    // number of files: --jobs 8 with 3 files gives 3, and no files gives 1.
    const int wanted = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(wanted, static_cast<int>(files)));
}

}  // namespace

std::string batchOutputPath(const std::string& input, const std::string& folder) {
    std::string name = std::filesystem::path(input).filename().string();
    const std::string extension = lowerExtension(name);
    if (extension != "wav" && extension != "wave" && extension != "flac")
        name = (extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1)) + ".wav";
    return (folder.back() == '/' ? folder : folder + "/") + name;
}

int runBatch(const RenderOptions& options, const std::string& pluginPath, std::ostream& report) {
    std::error_code error;
    std::filesystem::create_directories(options.outputFolder, error);
    if (error) throw RenderError("cannot create folder " + options.outputFolder + ": " + error.message());

    std::vector<FileResult> results;
    std::map<std::string, std::string> claimed;  // output -> the input that has it
    for (const std::string& input : options.inputs) {
        FileResult result{input, batchOutputPath(input, options.outputFolder), std::nullopt, {}};
        // A later input that maps to an output already claimed, as with a/x.aiff and b/x.ogg, gets
        // an error now and is never rendered. The first input keeps the name.
        const auto [owner, fresh] = claimed.emplace(result.output, input);
        if (!fresh) result.error = "gives the same output name as " + owner->second;
        results.push_back(std::move(result));
    }
    PendingOutputs document;
    // The report file is opened, and so checked, before the plug-in module is loaded.
    AtomicFile* json = options.jsonFile.empty() ? nullptr : &document.open(options.jsonFile, "cannot write report");
    if (json) {
        for (const std::string& input : options.inputs) refuseToOverwrite(options.jsonFile, "--json", input);
        for (const FileResult& result : results)
            if (sameFile(options.jsonFile, result.output) || options.jsonFile == result.output)
                throw RenderError("--json and output " + result.output + " name the same file");
    }
    const PluginModule module(pluginPath);

    std::mutex printing;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each index is taken by exactly one thread, so each FileResult is written by one thread
        // only and needs no lock.
        for (size_t i = next++; i < results.size(); i = next++) {
            FileResult& result = results[i];
            if (result.error.empty()) {
                try {
                    renderOne(module, options, result, options.inputs);
                } catch (const RenderError& failure) {
                    result.error = failure.what();
                } catch (const std::exception& failure) {
                    result.error = std::string("unexpected failure: ") + failure.what();
                }
            }
            const std::lock_guard<std::mutex> lock(printing);
            // --quiet hides success lines only; error lines are still printed.
            if (result.report && options.quiet) continue;
            report << summaryLine(result) << std::flush;
        }
    };
    std::vector<std::thread> jobs;
    // The calling thread is one of the jobs, so jobCount - 1 threads are started.
    for (int j = 1; j < jobCount(options, results.size()); ++j) jobs.emplace_back(work);
    work();
    for (std::thread& job : jobs) job.join();

    const size_t failed = static_cast<size_t>(
        std::count_if(results.begin(), results.end(), [](const FileResult& r) { return !r.report; }));
    if (!options.quiet)
        report << formatted("%zu file%s: %zu rendered, %zu failed\n", results.size(), results.size() == 1 ? "" : "s",
                            results.size() - failed, failed)
               << std::flush;
    // The document is written only after every file has finished, so it lists each file once with
    // its final outcome.
    if (json) {
        const std::string text = batchJson(results, failed);
        json->write(std::vector<uint8_t>(text.begin(), text.end()));
        document.commitAll();
    }
    return failed == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace orvrender
