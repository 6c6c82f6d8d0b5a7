// How output files come into place: whole or not at all, whatever the name, whatever stops the run.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "RenderTestSupport.h"

namespace rendertest {
namespace {

TEST(OutputPlacement, TheLongestLegalNameIsAccepted) {
    ScratchFolder folder;
    writeSound(folder.path("in.wav"), sine(2, 4410, 997.0, 0.5));
    // 251 characters plus the four of .wav make a 255-character name; the state file gets the same
    // length.
    const std::string name = std::string(255 - 4, 'n') + ".wav";
    const std::string state = std::string(255 - 4, 's') + ".bin";
    const RunResult run = runRenderer({"--quiet", "--save-state", folder.path(state), folder.path("in.wav"), folder.path(name)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readSound(folder.path(name)).frames(), 4410);
    EXPECT_TRUE(exists(folder.path(state)));
    // The folder holds only in.wav, the output and the state file.
    EXPECT_EQ(folder.entries().size(), 3u) << "no temporary left";
}

class Interrupted : public testing::TestWithParam<int> {};

TEST_P(Interrupted, RenderLeavesNoTemporaryAndNoOutput) {
    ScratchFolder folder;
    // Sixty times 44100 frames rendered one frame per block, so the run lasts long enough to be
    // caught mid-write.
    writeSound(folder.path("in.wav"), sine(2, 60 * 44100, 997.0, 1.5));
    RunningRenderer renderer({"--block", "1", "--json", folder.path("r.json"), "--save-state", folder.path("s.bin"),
                              folder.path("in.wav"), folder.path("out.wav")});
    // Interrupt once the output is being written: its temporary has grown.
    bool writing = false;
    // Polls every 10 ms, up to 3000 times, for a file with the .orvmorix- prefix larger than
    // 100000 bytes.
    for (int i = 0; i < 3000 && !writing; ++i) {
        for (const std::string& name : folder.entries())
            if (name.rfind(".orvmorix-", 0) == 0 && std::filesystem::file_size(folder.path(name)) > 100000) writing = true;
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(writing) << "the render never started writing";
    renderer.signal(GetParam());
    // waitForRenderer also returns 128 + n for a child killed by signal n, so this holds whether
    // the renderer exits with that code or dies of the signal.
    EXPECT_EQ(renderer.wait(), 128 + GetParam()) << "ends as the signal ends a program";
    // No JSON report, state file, output or temporary survives the signal.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"in.wav"});
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::Values(SIGINT, SIGTERM));

}  // namespace
}  // namespace rendertest
