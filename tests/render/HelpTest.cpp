/*
 * Checks that --help prints every name from optionNames, the exit statuses and the examples on
 * stdout, and that the manual page at ORV_MAN_PAGE_PATH documents the same options and statuses.
 * It also checks that --version prints the version the manual page names.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "host/CommandLine.h"

namespace rendertest {
namespace {

// The manual page spells each "-" of an option as "\-".
std::string roff(const std::string& text) {
    std::string escaped;
    // For example, --block becomes \-\-block.
    for (const char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

TEST(Help, DocumentsEveryOptionTheExitStatusesAndExamples) {
    const RunResult run = runRenderer({"--help"});
    EXPECT_EQ(run.status, 0);
    // Help goes to stdout only.
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::string manual = readText(ORV_MAN_PAGE_PATH);
    ASSERT_FALSE(manual.empty());
    const std::vector<std::string> options = orvrender::optionNames();
    // At least 20 names are required, so an empty or cut-short list cannot pass the loop below.
    ASSERT_GE(options.size(), 20u);
    for (const std::string& option : options) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option << " missing from --help";
        EXPECT_NE(manual.find(roff(option)), std::string::npos) << option << " missing from the manual page";
    }
    for (const char* text : {"Exit status", "Examples"}) EXPECT_NE(run.out.find(text), std::string::npos) << text;
    for (const char* text : {".SH EXIT STATUS", ".SH EXAMPLES", ".B 0", ".B 1", ".B 2"})
        EXPECT_NE(manual.find(text), std::string::npos) << text;
}

TEST(Help, VersionIsTheProducts) {
    const RunResult run = runRenderer({"--version"});
    EXPECT_EQ(run.status, 0);
    // Exactly one line with nothing else.
    EXPECT_EQ(run.out, std::string("orvmorix-render ") + ORV_VERSION + "\n");
    EXPECT_NE(readText(ORV_MAN_PAGE_PATH).find(std::string("Orv Morix ") + ORV_VERSION), std::string::npos);
}

}  // namespace
}  // namespace rendertest
