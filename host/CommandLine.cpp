/*
 * Turns the argument list into RenderOptions in two stages. A single left-to-right pass sends each
 * option through one of two static name-to-handler maps and collects everything else as
 * positionals. placePositionals then assigns the positionals according to the mode the options
 * chose. Handlers run in command-line order, so a repeated option overwrites the earlier value,
 * except --set, which appends. Values are checked as they are parsed, and every mistake becomes a
 * UsageError with a one-line message.
 */
#include "host/CommandLine.h"

#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "host/RenderError.h"

namespace orvrender {

namespace {

constexpr long kLargestBlock = 65536;

std::string quoted(const std::string& text) { return "'" + text + "'"; }

long parseBlockSize(const std::string& text) {
    // errno is cleared first so that a stale value is not read as overflow. "", "512k", "0",
    // "99999999999999999999" and anything past 65536 are all refused.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || n < 1 || n > kLargestBlock)
        throw UsageError("--block needs a whole number from 1 to " + std::to_string(kLargestBlock) + ", not " +
                         quoted(text));
    return n;
}

SampleFormat parseSampleFormat(const std::string& text) {
    if (text == "float32") return SampleFormat::Float32;
    if (text == "pcm24") return SampleFormat::Pcm24;
    if (text == "pcm16") return SampleFormat::Pcm16;
    throw UsageError("--format must be float32, pcm24 or pcm16, not " + quoted(text));
}

// A bare unsigned number is normalised; a sign, a unit or a word makes it a value as shown.
ParameterAssignment parseAssignment(const std::string& text) {
    // The last '=' splits, so "A=B=0.5" names "A=B". A leading '=' leaves no name and is refused.
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("--set needs NAME=VALUE, not " + quoted(text));
    ParameterAssignment assignment;
    assignment.name = text.substr(0, equals);
    const std::string valueText = text.substr(equals + 1);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(valueText.c_str(), &end);
    // wholeNumber means strtod consumed the whole text: "0.75" and "+6" do, while "-1dB" stops at
    // 'd' and "on" stops at its first letter.
    const bool wholeNumber = !valueText.empty() && *end == '\0';
    // Text that is wholly a number must be finite and within the range of a double, so "inf",
    // "nan" and "1e999" are refused. "-1dB" and "on" pass on.
    if (valueText.empty() || (wholeNumber && (errno != 0 || !std::isfinite(value))))
        throw UsageError("--set " + quoted(assignment.name) + " needs a number, not " + quoted(valueText));
    // Only a number starting with a digit or '.' counts as normalised; the sign makes "+0.5" a
    // shown value.
    const bool bare = wholeNumber && (std::isdigit(static_cast<unsigned char>(valueText[0])) || valueText[0] == '.');
    if (!bare) {
        // Stored as typed, such as "-1dB" or "on"; no number from strtod is kept.
        assignment.shown = valueText;
        return assignment;
    }
    // Example: Drive=1.5 fails here, and the message suggests Drive=+1.5, which the sign turns
    // into a shown value.
    if (value < 0.0 || value > 1.0)
        throw UsageError("--set " + quoted(assignment.name) + ": value " + valueText +
                         " is outside 0..1 (a value as the parameter shows it needs its unit or a sign, as in " +
                         assignment.name + "=+" + valueText + ")");
    assignment.normalised = static_cast<float>(value);
    return assignment;
}

constexpr long kMostJobs = 128;

int parseJobs(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // The same checks as --block with the range 1 to 128: "4" passes, while "0", "4x" and "200"
    // fail.
    if (text.empty() || *end != '\0' || errno != 0 || n < 1 || n > kMostJobs)
        throw UsageError("--jobs needs a whole number from 1 to " + std::to_string(kMostJobs) + ", not " + quoted(text));
    return static_cast<int>(n);
}

using ValueHandler = std::function<void(RenderOptions&, const std::string&)>;
using FlagHandler = std::function<void(RenderOptions&)>;

const std::map<std::string, ValueHandler>& valueOptions() {
    // Built once on first use and only read afterwards. std::map keeps the names sorted, which is
    // the order optionNames returns. -o and --output-dir set the same field, so the later one
    // wins.
    static const std::map<std::string, ValueHandler> options = {
        {"--plugin", [](RenderOptions& o, const std::string& v) { o.pluginPath = v; }},
        {"--block", [](RenderOptions& o, const std::string& v) { o.blockSize = static_cast<int32_t>(parseBlockSize(v)); }},
        {"--format", [](RenderOptions& o, const std::string& v) { o.format = parseSampleFormat(v); }},
        {"--program", [](RenderOptions& o, const std::string& v) { o.program = v; }},
        {"--set", [](RenderOptions& o, const std::string& v) { o.assignments.push_back(parseAssignment(v)); }},
        {"--state", [](RenderOptions& o, const std::string& v) { o.stateFile = v; }},
        {"--save-state", [](RenderOptions& o, const std::string& v) { o.saveStateFile = v; }},
        {"--json", [](RenderOptions& o, const std::string& v) { o.jsonFile = v; }},
        {"-o", [](RenderOptions& o, const std::string& v) { o.outputFolder = v; }},
        {"--output-dir", [](RenderOptions& o, const std::string& v) { o.outputFolder = v; }},
        {"--jobs", [](RenderOptions& o, const std::string& v) { o.jobs = parseJobs(v); }},
    };
    return options;
}

const std::map<std::string, FlagHandler>& flagOptions() {
    // Flags take no value; -h and --help both set help.
    static const std::map<std::string, FlagHandler> options = {
        {"--double", [](RenderOptions& o) { o.doublePrecision = true; }},
        {"--no-latency-compensation", [](RenderOptions& o) { o.compensateLatency = false; }},
        {"--list-programs", [](RenderOptions& o) { o.listPrograms = true; }},
        {"--list-params", [](RenderOptions& o) { o.listParams = true; }},
        {"--quiet", [](RenderOptions& o) { o.quiet = true; }},
        {"--demo", [](RenderOptions& o) { o.demo = true; }},
        {"--help", [](RenderOptions& o) { o.help = true; }},
        {"--version", [](RenderOptions& o) { o.version = true; }},
        {"-h", [](RenderOptions& o) { o.help = true; }},
    };
    return options;
}

void placePositionals(RenderOptions& options, const std::vector<std::string>& positionals) {
    // --demo is checked first, so with both --demo and -o the positionals are a demo folder, not
    // inputs.
    if (options.demo) {
        if (positionals.size() > 1) throw UsageError("--demo takes at most one FOLDER");
        // --save-state is refused here and in batch mode; it needs the two-file form.
        if (!options.saveStateFile.empty()) throw UsageError("--save-state needs one INPUT and OUTPUT, not --demo");
        // With no positional, the demo writes into ".".
        options.demoFolder = positionals.empty() ? "." : positionals[0];
        return;
    }
    if (options.batch()) {
        if (positionals.empty()) throw UsageError("missing INPUT files for -o " + quoted(options.outputFolder));
        if (!options.saveStateFile.empty()) throw UsageError("--save-state needs one INPUT and OUTPUT, not -o DIR");
        // Every positional is an input in batch mode; there is no OUTPUT positional.
        options.inputs = positionals;
        return;
    }
    if (positionals.size() == 2) {
        options.input = positionals[0];
        options.output = positionals[1];
        return;
    }
    // No files are needed when the run only lists programs or parameters, or only saves a state.
    if (positionals.empty() && (options.listPrograms || options.listParams || !options.saveStateFile.empty())) return;
    if (positionals.size() > 2) throw UsageError("too many arguments: " + quoted(positionals[2]));
    // Example: one positional gives "missing OUTPUT", and three give "too many arguments" naming
    // the third.
    throw UsageError(positionals.empty() ? "missing INPUT and OUTPUT" : "missing OUTPUT");
}

}  // namespace

RenderOptions parseCommandLine(const std::vector<std::string>& arguments) {
    RenderOptions options;
    std::vector<std::string> positionals;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and anything not starting with '-' are positionals, as is everything after
        // "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positionals.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // The first '=' splits, so "--set=Drive=0.5" gives the name "--set" and the value
        // "Drive=0.5", which parseAssignment then splits at its last '='.
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        // Flags are looked up first. A flag written with "=" is refused rather than having its
        // value ignored.
        if (const auto flag = flagOptions().find(name); flag != flagOptions().end()) {
            if (equals != std::string::npos) throw UsageError(quoted(name) + " takes no value");
            flag->second(options);
            continue;
        }
        const auto valued = valueOptions().find(name);
        if (valued == valueOptions().end()) throw UsageError("unknown option " + quoted(name) + " (see --help)");
        if (equals != std::string::npos) {
            valued->second(options, argument.substr(equals + 1));
        } else {
            if (i + 1 >= arguments.size()) throw UsageError(quoted(name) + " needs a value");
            // The next argument is taken as the value even when it starts with '-': "--block -5"
            // passes "-5" to parseBlockSize, which refuses it.
            valued->second(options, arguments[++i]);
        }
    }
    // --help and --version return before placePositionals, so "--help x y z" is not a usage error.
    if (options.help || options.version) return options;
    placePositionals(options, positionals);
    return options;
}

std::vector<std::string> optionNames() {
    // Value options come first, then flags, each group in sorted order.
    std::vector<std::string> names;
    for (const auto& option : valueOptions()) names.push_back(option.first);
    for (const auto& option : flagOptions()) names.push_back(option.first);
    return names;
}

std::string helpText() {
    // A raw string literal kept apart from the option maps above, so a change to those maps does
    // not show here by itself.
    return R"(Usage: orvmorix-render [options] INPUT OUTPUT
       orvmorix-render [options] INPUT... -o DIR
       orvmorix-render [options] --demo [FOLDER]
       orvmorix-render [options] --list-programs | --list-params

Renders audio files through a VST 2.4 effect (Orv Morix unless --plugin says otherwise).
Reads WAV, AIFF, FLAC and OGG; writes WAV or FLAC, chosen by OUTPUT's extension. Mono input
feeds both plug-in inputs. Every output is opened before rendering and put in place only when
the whole run has succeeded; an interrupted run leaves no partial or temporary file.

Files:
  -o, --output-dir DIR       render every INPUT into DIR under its own name (AIFF and OGG
                             inputs become .wav); one report line per file and a summary
  --jobs N                   render up to N files at once, one plug-in instance each,
                             1..128 (default: one per processor core)
Plug-in and processing:
  --plugin PATH              load this Linux VST 2.4 effect (two inputs, two outputs)
  --block N                  block size in samples, 1..65536 (default 512)
  --double                   process in 64-bit floating point (processDoubleReplacing)
  --no-latency-compensation  keep the plug-in's delay: by default the first initialDelay
                             output samples are dropped and the input is padded with as many
                             zeros, so OUTPUT lines up with INPUT and has its length
Output file:
  --format F                 float32, pcm24 or pcm16 (default: the input's; FLAC holds PCM only)
Settings, applied in this order before rendering:
  --state FILE               restore a saved plug-in state (chunk)
  --program NAME             select a program by name
  --set NAME=VALUE           set a parameter (repeatable): a bare number is a normalised
                             value 0..1 (Drive=0.75); with a sign or unit, or as a word, it is
                             the value the parameter shows (Output=-1dB, Drive=+6,
                             Release=50ms, Oversample=on, Bits=+16)
  --save-state FILE          write the plug-in state after rendering (one INPUT OUTPUT only)
Information:
  --list-programs            print the program names (* marks the current one)
  --list-params              print each parameter's name, value and display text
  --json FILE                also write the report as JSON (with -o: one document, every file)
  --quiet                    no progress bar and no report on standard error (errors are
                             still printed)
  --demo [FOLDER]            render a built-in programme of drums, bass and a tone peaking at
                             +6 dBFS twice, with "Default" and with "Oversample" on, and
                             report both side by side; writes demo-input.wav, demo-output.wav
                             and demo-output-oversampled.wav into FOLDER (default .)
  --version                  print the version
  -h, --help                 show this text

The report gives duration, sample rate, latency, sample peak (dBFS), true peak (dBTP) and
integrated loudness (LUFS, ITU-R BS.1770; mono input is measured as dual mono, as the plug-in
hears it; not available below 8000 Hz) of input and output, any non-finite samples, and the
realtime factor (seconds of audio per CPU second spent in the plug-in).

Exit status: 0 on success, 1 when rendering fails (with -o: when any file failed),
2 for a mistake on the command line.

Examples:
  orvmorix-render --program "Default" --set Output=-1dB --set Oversample=on mix.wav master.wav
  orvmorix-render --jobs 4 --json album.json album/*.flac -o mastered
  orvmorix-render --set Release=50ms --save-state mine.bin
)";
}

}  // namespace orvrender
