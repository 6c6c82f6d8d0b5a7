/*
 * Support code for the render tests. Sound values of interleaved doubles are made, written and
 * read through libsndfile, ScratchFolder gives each test a temporary folder that is deleted with
 * it, and the renderer at ORV_RENDER_PATH is started with posix_spawn. runRenderer captures the
 * child's stdout and stderr in files and waits under a time limit, while RunningRenderer leaves
 * the child running so a test can signal it before calling wait. reportLevels and reportNumber
 * pull values out of the JSON report with regular expressions.
 */
#include "RenderTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace rendertest {

// Returns the frame with the largest magnitude in the channel; the strict comparison keeps the
// earliest of equal peaks, and an empty sound gives 0.
int64_t Sound::loudestFrame(int channel) const {
    int64_t best = 0;
    for (int64_t i = 1; i < frames(); ++i)
        if (std::abs(at(i, channel)) > std::abs(at(best, channel))) best = i;
    return best;
}

Sound silence(int channels, int64_t frames, int sampleRate) {
    Sound sound;
    sound.channels = channels;
    sound.sampleRate = sampleRate;
    // Interleaved: frame i, channel c lives at i * channels + c.
    sound.samples.assign(static_cast<size_t>(channels * frames), 0.0);
    return sound;
}

Sound impulse(int channels, int64_t frames, int64_t at, double height) {
    Sound sound = silence(channels, frames);
    // Every channel of frame at gets height; for example, at 3 with 2 channels sets samples 6 and
    // 7.
    for (int c = 0; c < channels; ++c) sound.samples[static_cast<size_t>(at * channels + c)] = height;
    return sound;
}

Sound sine(int channels, int64_t frames, double frequency, double amplitude, int sampleRate) {
    Sound sound = silence(channels, frames, sampleRate);
    // Every channel gets the same value, starting at phase 0 on frame 0; at 440 Hz and 48000
    // frames a second, one period is about 109.1 frames.
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound.samples[static_cast<size_t>(i * channels + c)] =
                amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / sampleRate);
    return sound;
}

void writeSound(const std::string& path, const Sound& sound) {
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.sampleRate;
    // A format of 0 means WAV with float samples.
    info.format = sound.format ? sound.format : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path);
    sf_writef_double(file, sound.samples.data(), sound.frames());
    sf_close(file);
}

Sound readSound(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error("cannot read " + path);
    Sound sound;
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    // Kept so tests can check the container and sample depth an output was written with.
    sound.format = info.format;
    sound.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_readf_double(file, sound.samples.data(), info.frames);
    sf_close(file);
    return sound;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened yields an empty vector rather than an error.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Binary mode writes the text without newline translation.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool exists(const std::string& path) { return std::filesystem::exists(path); }

ScratchFolder::ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/orvrender-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    root_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Errors are ignored so the destructor cannot throw.
    std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> ScratchFolder::entries() const {
    std::vector<std::string> names;
    // Returns names only, in the order the directory gives them, without sorting.
    for (const auto& entry : std::filesystem::directory_iterator(root_)) names.push_back(entry.path().filename());
    return names;
}

namespace {

pid_t spawnRenderer(const std::vector<std::string>& arguments, const std::string& outPath, const std::string& errPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv[0] is the renderer's path, followed by the test's arguments; argv points into command's
    // strings, which stay alive until posix_spawn returns.
    std::vector<std::string> command = {ORV_RENDER_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, ORV_RENDER_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure through its return value, not errno.
    if (spawned != 0) throw std::runtime_error("cannot start the renderer");
    return child;
}

int waitForRenderer(pid_t child, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    // Bounded: a child that outlasts the deadline is killed and counts as timed out.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return RunResult::kTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A death by signal n becomes 128 + n, following the shell convention.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

RunningRenderer::RunningRenderer(const std::vector<std::string>& arguments)
    : pid_(spawnRenderer(arguments, "/dev/null", "/dev/null")) {}

RunningRenderer::~RunningRenderer() {
    // wait sets pid_ to -1, so a renderer that has already been reaped is left alone.
    if (pid_ <= 0) return;
    // Killing and reaping here keeps a failing test from leaving a renderer running.
    kill(pid_, SIGKILL);
    wait();
}

void RunningRenderer::signal(int number) { kill(pid_, number); }

int RunningRenderer::wait() {
    // Uses a five-minute limit; pid_ is cleared so a later destructor does not signal a reused
    // process id.
    const int status = waitForRenderer(pid_, std::chrono::steady_clock::now() + std::chrono::minutes(5));
    pid_ = -1;
    return status;
}

RunResult runRenderer(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit) {
    ScratchFolder capture;
    const std::string outPath = capture.path("stdout"), errPath = capture.path("stderr");
    const pid_t child = spawnRenderer(arguments, outPath, errPath);
    RunResult result;
    result.status = waitForRenderer(child, std::chrono::steady_clock::now() + timeLimit);
    // Read only after the child has ended, and before capture's destructor deletes the files.
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
}

std::map<std::string, std::optional<double>> reportLevels(const std::string& json, const std::string& side) {
    // [^}]* stops at the first closing brace, so the side's object must hold no nested object, and
    // only the first object with that key is found.
    const std::regex object("\"" + side + "\": \\{([^}]*)\\}");
    std::smatch match;
    if (!std::regex_search(json, match, object)) throw std::runtime_error("no " + side + " levels in report");
    const std::string body = match[1];
    std::map<std::string, std::optional<double>> levels;
    const std::regex field("\"([a-z_]+)\": (null|[-0-9.eE+]+)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), field); it != std::sregex_iterator(); ++it) {
        const std::string value = (*it)[2];
        // For example, "true_peak_dbtp": null gives an empty optional, and "sample_peak_dbfs":
        // 6.02 gives 6.02.
        levels[(*it)[1]] = value == "null" ? std::nullopt : std::optional<double>(std::stod(value));
    }
    return levels;
}

double reportNumber(const std::string& json, const std::string& key) {
    std::smatch match;
    // The key must follow a newline and exactly two spaces, so only members indented two spaces
    // match, not deeper ones.
    if (!std::regex_search(json, match, std::regex("\n  \"" + key + "\": ([-0-9.eE+]+)")))
        throw std::runtime_error("no " + key + " in report");
    return std::stod(match[1]);
}

}  // namespace rendertest
