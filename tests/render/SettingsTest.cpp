/*
 * Checks how the renderer picks programs, applies --set values, and saves and restores its state,
 * by running it as a child process and parsing the text of its --list-programs and --list-params
 * with regular expressions. Saved state files are also compared as raw bytes, and the current
 * program index is read straight from them. One test puts a named pipe where the default bank is
 * looked up under XDG_CONFIG_HOME and requires the listing to end anyway. The Settings fixture
 * gives each test a scratch folder and a short sine input.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>

#include "RenderTestSupport.h"

namespace rendertest {
namespace {

struct Listing {
    std::vector<std::string> names;
    int current = -1;
};

// "*  3  Name" lines of --list-programs.
Listing programs(const std::string& text) {
    Listing listing;
    std::istringstream lines(text);
    std::string line;
    // A row has a space or a star, then any spaces, digits, exactly two spaces and the name; any
    // line of another shape is skipped.
    const std::regex row(R"(([ *]) *([0-9]+)  (.*))");
    while (std::getline(lines, line)) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        // The star marks the current program, and its index counts matched rows rather than using
        // the printed number. If no row is starred, current stays -1.
        if (match[1] == "*") listing.current = static_cast<int>(listing.names.size());
        listing.names.push_back(match[3]);
    }
    return listing;
}

// The value column of one --list-params row.
std::string parameterValue(const std::string& text, const std::string& name) {
    std::smatch match;
    // With no matching row the result is "missing", so a failed comparison shows that word instead
    // of an empty string.
    if (!std::regex_search(text, match, std::regex(" " + name + " +([0-9.]+)  "))) return "missing";
    return match[1];
}

// The bank chunk names its current program in its stream header, 25 bytes in.
int32_t chunkCurrentProgram(const std::vector<uint8_t>& chunk) {
    int32_t index = -1;
    // Four bytes at offsets 25 to 28 are copied in host byte order, so the chunk needs at least 29
    // bytes; a shorter one gives -1.
    if (chunk.size() >= 29) std::memcpy(&index, chunk.data() + 25, sizeof(index));
    return index;
}

// A named pipe where the default bank belongs must not hold the renderer: the value counts as
// missing, and the factory programs are listed.
TEST(SettingsPipe, ListingProgramsDoesNotWaitOnANamedPipe) {
    ScratchFolder config;
    const std::filesystem::path key = config.path("SOFTWARE/Orv-sound/Orvmorix");
    std::filesystem::create_directories(key);
    ASSERT_EQ(mkfifo((key / "DefaultBank").c_str(), 0600), 0);
    // The previous value is saved so the variable can be put back after the run.
    const char* prior = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = prior ? prior : "";
    setenv("XDG_CONFIG_HOME", config.path("").c_str(), 1);
    // A 20-second limit means a renderer blocked on the pipe is killed and reported as kTimedOut,
    // instead of holding the test for the default five minutes.
    const RunResult listed = runRenderer({"--list-programs"}, std::chrono::seconds(20));
    // The environment is restored before any ASSERT, because a failing ASSERT returns at once and
    // would otherwise leave XDG_CONFIG_HOME pointing into a removed folder.
    if (prior)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    ASSERT_NE(listed.status, RunResult::kTimedOut) << "the renderer waited on the pipe";
    ASSERT_EQ(listed.status, 0) << listed.err;
    const Listing all = programs(listed.out);
    // The factory listing has 27 programs, with "Default" first.
    ASSERT_EQ(all.names.size(), 27u);
    EXPECT_EQ(all.names[0], "Default");
}

class Settings : public testing::Test {
protected:
    ScratchFolder folder;
    std::string input = folder.path("in.wav");
    // 4410 frames is 0.1 s at 44100 Hz, with an amplitude of 0.9.
    void SetUp() override { writeSound(input, sine(2, 4410, 997.0, 0.9)); }
};

TEST_F(Settings, ProgramIsSelectedByNameAsARestoredSessionWould) {
    const RunResult listed = runRenderer({"--list-programs"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const Listing all = programs(listed.out);
    ASSERT_EQ(all.names.size(), 27u);
    EXPECT_EQ(all.current, 0);
    // The loop tries the last program, one in the middle and the first; every pass overwrites the
    // same state file.
    for (const int index : {26, 4, 0}) {
        const std::string& name = all.names[static_cast<size_t>(index)];
        const std::string state = folder.path("state.bin");
        const RunResult run = runRenderer({"--program", name, "--list-programs", "--save-state", state, "--quiet", input,
                                           folder.path("out.wav")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(programs(run.out).current, index) << name;
        // The saved chunk must record the same index that the listing starred.
        EXPECT_EQ(chunkCurrentProgram(readBytes(state)), index) << name;
    }
}

TEST_F(Settings, ParametersAreSetAfterTheProgramWhateverTheirOrderOnTheLine) {
    // --set comes both before and after --program, so both values surviving shows that sets are
    // applied after the program. "l/r link" also matches the listed "L/R Link", so names are
    // matched without regard to case.
    const RunResult run = runRenderer({"--set", "Release=0.3", "--program", programs(runRenderer({"--list-programs"}).out).names[4],
                                       "--set", "l/r link=0.125", "--list-params"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(parameterValue(run.out, "Release"), "0.300000");
    EXPECT_EQ(parameterValue(run.out, "L/R Link"), "0.125000");
}

TEST_F(Settings, SavedStateRestoresTheSameSettingsAndTheSameSound) {
    const std::string first = folder.path("first.bin"), second = folder.path("second.bin");
    const std::string name = programs(runRenderer({"--list-programs"}).out).names[3];
    const RunResult saved = runRenderer({"--program", name, "--set", "Release=0.3", "--set", "Drive=0.75", "--save-state",
                                         first, "--quiet", input, folder.path("first.wav")});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const RunResult restored = runRenderer({"--state", first, "--save-state", second, "--list-params", "--list-programs",
                                            "--quiet", input, folder.path("second.wav")});
    ASSERT_EQ(restored.status, 0) << restored.err;
    // Identical bytes mean that restoring a state and saving it again loses nothing.
    EXPECT_EQ(readBytes(first), readBytes(second));
    EXPECT_EQ(parameterValue(restored.out, "Release"), "0.300000");
    EXPECT_EQ(parameterValue(restored.out, "Drive"), "0.750000");
    EXPECT_EQ(programs(restored.out).current, 3);
    // The restored settings must also give sample-for-sample the same render.
    EXPECT_EQ(readSound(folder.path("first.wav")).samples, readSound(folder.path("second.wav")).samples);
}

TEST_F(Settings, StateCanBeEditedWithoutRendering) {
    const std::string state = folder.path("state.bin");
    // With no input or output file given, the renderer only edits and saves the state; the next
    // run reads this file and rewrites it in place.
    ASSERT_EQ(runRenderer({"--set", "Release=0.3", "--save-state", state}).status, 0);
    ASSERT_EQ(runRenderer({"--state", state, "--set", "Drive=0.25", "--save-state", state}).status, 0);
    const RunResult run = runRenderer({"--state", state, "--list-params"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(parameterValue(run.out, "Release"), "0.300000");
    EXPECT_EQ(parameterValue(run.out, "Drive"), "0.250000");
}

}  // namespace
}  // namespace rendertest
