/*
 * Runs the renderer in batch mode as a child process over scratch files and checks its per-file
 * error lines, its summary, its JSON report and its output names. Batch output is compared byte
 * for byte with single renders made with the same settings, and inputs are checked to be untouched
 * when an output would replace them. batchOutputPath is tested directly for how an input name
 * becomes an output name inside the output folder.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "RenderTestSupport.h"
#include "host/BatchRender.h"

namespace rendertest {
namespace {

// Counts newline characters, so text without a trailing newline counts one line short.
size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(Batch, RendersEveryGoodFileAsASingleRenderWouldAndReportsTheBadOne) {
    ScratchFolder folder;
    writeSound(folder.path("one.wav"), sine(2, 30000, 997.0, 1.5));
    writeSound(folder.path("two.wav"), sine(1, 20000, 440.0, 0.9, 48000));
    // Text with a .wav name, so this file fails only when it is read as audio.
    writeText(folder.path("bad.wav"), "not audio at all\n");
    const std::string json = folder.path("all.json");

    // The bad file sits between the good ones in argument order, and --jobs 2 lets files run side
    // by side; the exit status is 1 because one file failed.
    const RunResult batch = runRenderer({"--set", "Drive=+3", "--jobs", "2", "--json", json, folder.path("one.wav"),
                                         folder.path("bad.wav"), folder.path("two.wav"), "-o", folder.path("out")});
    EXPECT_EQ(batch.status, 1) << "a file failed";
    const std::regex errorLine("orvmorix-render: [^\n]*bad\\.wav: cannot read[^\n]*\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(batch.err.begin(), batch.err.end(), errorLine), std::sregex_iterator()), 1)
        << batch.err;
    EXPECT_NE(batch.err.find("3 files: 2 rendered, 1 failed"), std::string::npos) << batch.err;
    EXPECT_EQ(lines(batch.err), 4u) << "one line per file and the summary:\n" << batch.err;

    for (const char* name : {"one.wav", "two.wav"}) {
        // Each good file rendered on its own with the same --set must match its batch output byte
        // for byte, so batching and parallel jobs change nothing in the audio.
        const RunResult single = runRenderer({"--set", "Drive=+3", "--quiet", folder.path(name), folder.path(std::string("single-") + name)});
        ASSERT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(readBytes(folder.path(std::string("out/") + name)), readBytes(folder.path(std::string("single-") + name))) << name;
    }
    EXPECT_FALSE(exists(folder.path("out/bad.wav")));

    const std::string report = readText(json);
    EXPECT_NE(report.find("\"rendered\": 2"), std::string::npos) << report;
    EXPECT_NE(report.find("\"failed\": 1"), std::string::npos) << report;
    EXPECT_NE(report.find("\"error\": \"cannot read"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '{'), 1 + 1 + 2 * 3) << "the document, the failure, and each "
                                                                              "rendered file with its two level sets";
}

TEST(Batch, KeepsNamesWritesOnlyWritableContainersAndRefusesToOverwriteItsInputs) {
    ScratchFolder folder;
    Sound aiff = sine(2, 4000, 997.0, 0.5);
    aiff.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    writeSound(folder.path("song.aiff"), aiff);
    Sound flac = sine(2, 4000, 997.0, 0.5);
    flac.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    writeSound(folder.path("song2.flac"), flac);
    writeSound(folder.path("here.wav"), sine(2, 4000, 997.0, 0.5));
    // Saved so the refused inputs can be compared byte for byte after the run.
    const auto flacBefore = readBytes(folder.path("song2.flac")), wavBefore = readBytes(folder.path("here.wav"));

    // The output folder is the inputs' own: the AIFF gets a WAV beside it, the others would replace themselves.
    const RunResult run = runRenderer({"--quiet", folder.path("song.aiff"), folder.path("song2.flac"), folder.path("here.wav"),
                                       "-o", folder.path("")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err), 2u) << "--quiet keeps the error lines only:\n" << run.err;
    EXPECT_NE(run.err.find("song2.flac would overwrite INPUT"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("here.wav would overwrite INPUT"), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(folder.path("song2.flac")), flacBefore);
    EXPECT_EQ(readBytes(folder.path("here.wav")), wavBefore);
    // The AIFF was written as 16-bit PCM, so song.wav shows that depth carried over into the WAV.
    EXPECT_EQ(readSound(folder.path("song.wav")).format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << "named after the input, its depth kept";
}

struct OutputName {
    const char* input;
    const char* output;
};

TEST(Batch, OutputNames) {
    // .wav and .FLAC keep their extension as written; .aiff and .ogg become .wav; a name without
    // an extension, including .hidden, gets .wav appended; the input's folders are dropped.
    for (const OutputName& c : {OutputName{"a/b/song.wav", "out/song.wav"}, OutputName{"song.FLAC", "out/song.FLAC"},
                                OutputName{"x/take.aiff", "out/take.wav"}, OutputName{"take.ogg", "out/take.wav"},
                                OutputName{"noext", "out/noext.wav"}, OutputName{".hidden", "out/.hidden.wav"}})
        EXPECT_EQ(orvrender::batchOutputPath(c.input, "out"), c.output) << c.input;
    // A trailing slash on the folder does not produce a doubled separator.
    EXPECT_EQ(orvrender::batchOutputPath("a.wav", "out/"), "out/a.wav");
}

TEST(Batch, TwoInputsWithOneOutputNameFailTheSecond) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.path("a"));
    std::filesystem::create_directory(folder.path("b"));
    writeSound(folder.path("a/x.wav"), sine(2, 4000, 997.0, 0.5));
    writeSound(folder.path("b/x.wav"), sine(2, 4000, 440.0, 0.5));
    // Both inputs are named x.wav in different folders, so their outputs collide in out and the
    // later one in argument order fails.
    const RunResult run = runRenderer({folder.path("a/x.wav"), folder.path("b/x.wav"), "-o", folder.path("out")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("b/x.wav: gives the same output name as " + folder.path("a/x.wav")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2 files: 1 rendered, 1 failed"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace rendertest
