// Files the user chose: saving replaces a file whole or not at all, whatever the name, and says why
// it could not.
#include "platform/UserFile.h"

#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

namespace orv::userfile {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using Folder = orvtest::TempFiles;
using orvtest::pathOf;

// Byte i is seed + 7·i cut to 8 bits, so a different seed gives different content; seed 3 gives 3,
// 10, 17, … and wraps past 255.
Bytes pattern(size_t size, uint8_t seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

// Reads with a 1 MiB cap (1 << 20), well above the largest pattern written here (27041 bytes); a
// failed read records a non-fatal failure naming the path and returns whatever bytes the result
// holds.
Bytes contentOf(const std::string& path) {
    const ReadResult read = readFile(path, 1u << 20);
    EXPECT_EQ(read.problem, FileProblem::none) << path;
    return read.bytes;
}

// Each name is saved and read back; the last two are 251 + 4 and 120 + 2 + 129 + 4 = 255 bytes,
// since the é takes two bytes in UTF-8.
TEST(UserFile, NamesWithSpacesNonAsciiAndTheLongestLengthRoundTrip) {
    Folder folder;
    const std::vector<std::string> names = {
        "My Song.orv",
        "Mastering \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x80\x94 \xE6\x9C\x80\xE7\xB5\x82.orvb",  // äöü — 最終
        std::string(251, 'n') + ".orv",                                                   // 255 bytes
        std::string(120, 'x') + "\xC3\xA9" + std::string(129, 'y') + ".orv",             // 255 bytes, one é
    };
    for (size_t i = 0; i < names.size(); ++i) {
        // The seed differs per name, so bytes landing in the wrong file would show as wrong
        // content.
        const Bytes bytes = pattern(1041, static_cast<uint8_t>(i));
        ASSERT_EQ(replaceFile(folder.file(names[i]), bytes.data(), bytes.size()), FileProblem::none) << names[i];
        EXPECT_EQ(contentOf(folder.file(names[i])), bytes) << names[i];
    }
    // The expected list is sorted before comparing, so this also requires folder.names() to return
    // names in sorted order.
    const std::vector<std::string> listed = folder.names();
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected) << "no temporary left beside the files";
}

TEST(UserFile, ReplacingKeepsNoTemporaryAndTakesTheNewContentWhole) {
    Folder folder;
    const std::string path = folder.file("bank.orvb");
    // The first content is 27041 bytes and the second 1041, so a save that only overwrote in place
    // would leave 26000 old bytes after the new ones.
    const Bytes first = pattern(27041, 1), second = pattern(1041, 9);
    ASSERT_EQ(replaceFile(path, first.data(), first.size()), FileProblem::none);
    ASSERT_EQ(replaceFile(path, second.data(), second.size()), FileProblem::none);
    EXPECT_EQ(contentOf(path), second) << "shorter new content leaves no tail of the old";
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bank.orvb"});
}

// One refused save: a label for failure messages, the problem replaceFile must report, and a
// function that arranges the folder before the save.
struct RefusedSave {
    const char* what;
    FileProblem expected;
    // Prepares the folder; answers the path to save to.
    std::string (*prepare)(const Folder& folder);
};

// Each case starts from a fresh folder that already holds old.orv, which must come through the
// refused save unchanged.
TEST(UserFile, RefusedSavesSayWhyAndLeaveTheOldFileWhole) {
    const RefusedSave cases[] = {
        {"a folder that does not exist", FileProblem::folderMissing,
         [](const Folder& f) { return f.file("missing") + "/" + "a.orv"; }},
        {"a read-only file", FileProblem::accessDenied,
         [](const Folder& f) {
             // Only read bits remain on old.orv, so the refusal comes from the file itself.
             fs::permissions(pathOf(f.file("old.orv")), fs::perms::owner_read | fs::perms::group_read);
             return f.file("old.orv");
         }},
        {"a folder in the file's place", FileProblem::notAFile,
         [](const Folder& f) {
             // A directory occupies the target name; it is dropped from the listing before the
             // check for stray files.
             fs::create_directory(f.path() / "taken.orv");
             return f.file("taken.orv");
         }},
#if !defined(_WIN32)
        {"a read-only folder", FileProblem::accessDenied,
         [](const Folder& f) {
             // The folder stays readable and searchable but not writable, so no new entry can be
             // created in it even though old.orv itself is still writable.
             fs::permissions(f.path(), fs::perms::owner_read | fs::perms::owner_exec);
             return f.file("old.orv");
         }},
#endif
    };
    const Bytes old = pattern(1041, 3), replacement = pattern(1041, 77);
    // A Folder per case keeps one case's permission changes from reaching the next.
    for (const RefusedSave& c : cases) {
        Folder folder;
        ASSERT_EQ(replaceFile(folder.file("old.orv"), old.data(), old.size()), FileProblem::none);
        const std::string path = c.prepare(folder);
        EXPECT_EQ(replaceFile(path, replacement.data(), replacement.size()), c.expected) << c.what;
        EXPECT_EQ(contentOf(folder.file("old.orv")), old) << c.what;
        std::vector<std::string> listed = folder.names();
        // taken.orv is the directory the case made itself, so it is removed before requiring
        // old.orv to be the only entry.
        listed.erase(std::remove(listed.begin(), listed.end(), "taken.orv"), listed.end());
        EXPECT_EQ(listed, std::vector<std::string>{"old.orv"}) << c.what << ": nothing else written";
    }
}

#if !defined(_WIN32)
// The user's file-size limit makes the write stop part-way, as a full disk would.
TEST(UserFile, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    Folder folder;
    const std::string path = folder.file("song.orv");
    const Bytes old = pattern(300, 5), replacement = pattern(27041, 6);
    ASSERT_EQ(replaceFile(path, old.data(), old.size()), FileProblem::none);

    // RLIMIT_FSIZE caps the size of any file this process writes; 4096 lies between the 300-byte
    // old file and the 27041-byte replacement, so the new content is cut off part-way.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal's
    // default action, which ends the process.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileProblem problem = replaceFile(path, replacement.data(), replacement.size());
    // Limit and handler are restored before any expectation, so the read-back and the folder
    // cleanup are not capped.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(problem, FileProblem::diskFull);
    EXPECT_EQ(contentOf(path), old);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"song.orv"});
}
#endif

TEST(UserFile, ReadingSaysWhyItFailed) {
    Folder folder;
    const Bytes big = pattern(2000, 1);
    ASSERT_EQ(replaceFile(folder.file("big.orv"), big.data(), big.size()), FileProblem::none);
    fs::create_directory(folder.path() / "sub");
    // A missing file and a directory must each give their own problem.
    EXPECT_EQ(readFile(folder.file("none.orv"), 4096).problem, FileProblem::notFound);
    EXPECT_EQ(readFile(folder.file("sub"), 4096).problem, FileProblem::notAFile);
    // 1999 is one below the 2000-byte size, so tooLarge comes with no bytes; 2000 itself is
    // accepted, so the limit includes its own value.
    EXPECT_EQ(readFile(folder.file("big.orv"), 1999).problem, FileProblem::tooLarge);
    EXPECT_TRUE(readFile(folder.file("big.orv"), 1999).bytes.empty());
    EXPECT_EQ(readFile(folder.file("big.orv"), 2000).bytes, big);
}

}  // namespace
}  // namespace orv::userfile
