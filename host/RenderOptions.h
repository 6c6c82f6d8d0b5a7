// Everything the command line can ask of one run of the renderer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvrender {

enum class SampleFormat { Float32, Pcm24, Pcm16 };

// NAME=VALUE: a normalised value, or a value as the parameter displays it ("-1dB", "on").
struct ParameterAssignment {
    std::string name;
    std::optional<float> normalised;
    std::string shown;  // when not normalised
};

struct RenderOptions {
    std::string input;
    std::string output;
    std::vector<std::string> inputs;  // IN... -o DIR
    std::string outputFolder;
    int jobs = 0;  // 0: one per core
    std::string pluginPath;  // empty: our own plug-in
    int32_t blockSize = 512;
    bool doublePrecision = false;
    std::optional<SampleFormat> format;  // unset: follow the input
    bool compensateLatency = true;
    std::optional<std::string> program;
    std::vector<ParameterAssignment> assignments;
    std::string stateFile;
    std::string saveStateFile;
    std::string jsonFile;
    bool listPrograms = false;
    bool listParams = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool demo = false;
    std::string demoFolder;  // --demo: where the WAV files go

    bool batch() const { return !outputFolder.empty(); }
    bool rendersAudio() const { return demo || batch() || !input.empty(); }
};

}  // namespace orvrender
