/*
 * Tests parseCommandLine on argument lists, checking the RenderOptions it fills in and the
 * UsageError it throws. One test passes every option in both the separate and the joined spelling,
 * and others cover how --set values are classified, batch inputs, defaults and optional
 * positionals. CommandLineMistake runs one bad argument list per parameter and expects a usage
 * error whose message contains a given phrase and whose exit status is kExitUsage.
 */
#include <gtest/gtest.h>

#include <optional>

#include "host/CommandLine.h"
#include "host/RenderError.h"

namespace orvrender {
namespace {

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    // --block=64 and --set=Drive=1 use the joined spelling and the rest the separate one; in
    // --set=Drive=1 only the first '=' ends the option name, and "L/R Link" shows that a parameter
    // name may hold spaces and slashes.
    const RenderOptions o = parseCommandLine({"--plugin", "x.so", "--block=64", "--double", "--format", "pcm24",
                                              "--no-latency-compensation", "--program", "Limiter Hard", "--set",
                                              "L/R Link=0.25", "--set=Drive=1", "--state", "a.bin", "--save-state",
                                              "b.bin", "--json", "r.json", "--quiet", "in.wav", "out.flac"});
    EXPECT_EQ(o.pluginPath, "x.so");
    EXPECT_EQ(o.blockSize, 64);
    EXPECT_TRUE(o.doublePrecision);
    EXPECT_EQ(o.format, SampleFormat::Pcm24);
    EXPECT_FALSE(o.compensateLatency);
    EXPECT_EQ(o.program, "Limiter Hard");
    ASSERT_EQ(o.assignments.size(), 2u);
    EXPECT_EQ(o.assignments[0].name, "L/R Link");
    EXPECT_EQ(o.assignments[0].normalised, 0.25f);
    EXPECT_EQ(o.assignments[1].name, "Drive");
    EXPECT_EQ(o.assignments[1].normalised, 1.0f);
    EXPECT_EQ(o.stateFile, "a.bin");
    EXPECT_EQ(o.saveStateFile, "b.bin");
    EXPECT_EQ(o.jsonFile, "r.json");
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.input, "in.wav");
    EXPECT_EQ(o.output, "out.flac");
}

// A bare unsigned number is normalised; a sign, a unit or a word is a value as the parameter shows it.
TEST(CommandLine, SetTellsNormalisedFromShownValues) {
    struct Case {
        const char* argument;
        std::optional<float> normalised;
        const char* shown;
    };
    // Bare unsigned numbers, including .5 with no leading digit, come out normalised with an empty
    // shown value; -0.01 has a sign and stays a shown value even though its magnitude lies in
    // 0..1.
    for (const Case& c : {Case{"Drive=0.75", 0.75f, ""}, Case{"Drive=1", 1.0f, ""}, Case{"Drive=.5", 0.5f, ""},
                          Case{"Drive=+6", std::nullopt, "+6"}, Case{"Output=-1dB", std::nullopt, "-1dB"},
                          Case{"Drive=-0.01", std::nullopt, "-0.01"}, Case{"Release=50ms", std::nullopt, "50ms"},
                          Case{"Oversample=on", std::nullopt, "on"}, Case{"Drive=half", std::nullopt, "half"}}) {
        const RenderOptions o = parseCommandLine({"--set", c.argument, "in.wav", "out.wav"});
        ASSERT_EQ(o.assignments.size(), 1u) << c.argument;
        EXPECT_EQ(o.assignments[0].normalised, c.normalised) << c.argument;
        EXPECT_EQ(o.assignments[0].shown, c.shown) << c.argument;
    }
}

TEST(CommandLine, BatchTakesEveryPositionalAsInput) {
    // Options may sit between positionals; with -o, every positional becomes an input in its
    // original order.
    const RenderOptions o = parseCommandLine({"a.wav", "-o", "out", "b.flac", "--jobs", "3", "c.aiff"});
    EXPECT_TRUE(o.batch());
    EXPECT_EQ(o.outputFolder, "out");
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.wav", "b.flac", "c.aiff"}));
    EXPECT_EQ(parseCommandLine({"--output-dir=out", "a.wav"}).inputs, std::vector<std::string>{"a.wav"});
    EXPECT_EQ(parseCommandLine({"a.wav", "-o", "out"}).jobs, 0) << "0: one job per core";
    EXPECT_TRUE(parseCommandLine({"--version"}).version);
}

TEST(CommandLine, DefaultsAndOptionalPositionals) {
    const RenderOptions plain = parseCommandLine({"in.wav", "out.wav"});
    // Defaults are 512-frame blocks, single precision, no forced format, latency compensation on,
    // and no plugin path.
    EXPECT_EQ(plain.blockSize, 512);
    EXPECT_FALSE(plain.doublePrecision);
    EXPECT_FALSE(plain.format.has_value());
    EXPECT_TRUE(plain.compensateLatency);
    EXPECT_TRUE(plain.pluginPath.empty());

    // --demo takes an optional folder, which is "." when none follows.
    EXPECT_EQ(parseCommandLine({"--demo"}).demoFolder, ".");
    EXPECT_EQ(parseCommandLine({"--demo", "build/demo"}).demoFolder, "build/demo");
    EXPECT_FALSE(parseCommandLine({"--list-params"}).rendersAudio());
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_TRUE(parseCommandLine({"-h"}).help);
    // After --, a name starting with '-' is read as a positional.
    EXPECT_EQ(parseCommandLine({"--", "-odd.wav", "out.wav"}).input, "-odd.wav");
}

struct BadLine {
    std::vector<std::string> arguments;
    const char* message;
};

class CommandLineMistake : public testing::TestWithParam<BadLine> {};

TEST_P(CommandLineMistake, IsAUsageErrorNamingTheProblem) {
    try {
        parseCommandLine(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        // The message only has to contain the expected phrase, so the wording around it may
        // change.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
        EXPECT_EQ(error.exitStatus(), kExitUsage);
    }
}

// 0, 65537 and 12x all fail --block; Drive=1.5 is a bare number outside 0..1, while Release=50
// draws a message suggesting the signed Release=+50 as a shown value; nan, inf and an empty value
// are not numbers; an explicit --jobs 0 is refused even though 0 is the default; --save-state
// fails in both batch and demo mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineMistake,
    testing::Values(BadLine{{}, "missing INPUT and OUTPUT"}, BadLine{{"in.wav"}, "missing OUTPUT"},
                    BadLine{{"a", "b", "c"}, "too many arguments"}, BadLine{{"--frobnicate", "a", "b"}, "unknown option"},
                    BadLine{{"a", "b", "--block"}, "needs a value"}, BadLine{{"--block", "0", "a", "b"}, "--block"},
                    BadLine{{"--block", "65537", "a", "b"}, "--block"}, BadLine{{"--block", "12x", "a", "b"}, "--block"},
                    BadLine{{"--format", "mp3", "a", "b"}, "--format"}, BadLine{{"--set", "Drive", "a", "b"}, "NAME=VALUE"},
                    BadLine{{"--set", "=0.5", "a", "b"}, "NAME=VALUE"}, BadLine{{"--set", "Drive=1.5", "a", "b"}, "outside 0..1"},
                    BadLine{{"--set", "Release=50", "a", "b"}, "Release=+50"}, BadLine{{"--set", "Drive=nan", "a", "b"}, "needs a number"},
                    BadLine{{"--set", "Drive=inf", "a", "b"}, "needs a number"}, BadLine{{"--set", "Drive=", "a", "b"}, "needs a number"},
                    BadLine{{"-o", "out"}, "missing INPUT files"}, BadLine{{"a", "-o", "out", "--save-state", "s"}, "--save-state needs one INPUT"},
                    BadLine{{"--demo", "--save-state", "s"}, "--save-state needs one INPUT"},
                    BadLine{{"a", "-o", "out", "--jobs", "0"}, "--jobs"}, BadLine{{"a", "-o", "out", "--jobs", "129"}, "--jobs"},
                    BadLine{{"a", "-o", "out", "--jobs", "two"}, "--jobs"},
                    BadLine{{"--quiet=yes", "a", "b"}, "takes no value"}, BadLine{{"--demo", "x", "y"}, "at most one FOLDER"}));

}  // namespace
}  // namespace orvrender
