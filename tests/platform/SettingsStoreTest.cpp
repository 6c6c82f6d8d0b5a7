// The per-user settings store: typed values under registry-style keys, replaced atomically.
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/NamedPipe.h"
#include "support/TempSettingsFolder.h"

namespace orv {
namespace {

// Most tests use the preset key; the PREFS subkey serves as a second, separate key.
const char* const kKey = settings::kPresetKey;

// Each test gets its own temporary settings folder, so no value carries over between tests. The
// file checks below use folder.path() as the root of the store.
class SettingsStoreTest : public ::testing::Test {
protected:
    orvtest::TempSettingsFolder folder;
};

TEST_F(SettingsStoreTest, EachTypeReadsBackWhatWasWritten) {
    ASSERT_TRUE(folder.valid());
    const uint8_t blob[] = {0x00, 0xff, 0x22, 0x00, 0x7f};
    ASSERT_TRUE(settings::writeBinary(kKey, "Blob", blob, sizeof(blob)));
    ASSERT_TRUE(settings::writeString(kKey, "Text", "/home/user/My Presets/"));
    ASSERT_TRUE(settings::writeDword(settings::kPrefsKey, "Number", 0x80000001u));
    // A zero-length binary written from nullptr is a stored value, and it reads back as an empty
    // vector rather than as nothing.
    ASSERT_TRUE(settings::writeBinary(kKey, "Empty", nullptr, 0));

    EXPECT_EQ(settings::readBinary(kKey, "Blob"), std::vector<uint8_t>(blob, blob + sizeof(blob)));
    EXPECT_EQ(settings::readString(kKey, "Text"), "/home/user/My Presets/");
    EXPECT_EQ(settings::readDword(settings::kPrefsKey, "Number"), 0x80000001u);
    EXPECT_EQ(settings::readBinary(kKey, "Empty"), std::vector<uint8_t>());
}

TEST_F(SettingsStoreTest, MissingValuesAndOtherTypesGiveNothing) {
    EXPECT_FALSE(settings::readBinary(kKey, "Nothing"));
    EXPECT_FALSE(settings::readDword(settings::kPrefsKey, "Nothing"));
    ASSERT_TRUE(settings::writeString(kKey, "Text", "abc"));
    ASSERT_TRUE(settings::writeDword(kKey, "Number", 7));
    // Reads are typed. A value of another type reads as nothing, just like a missing one.
    EXPECT_FALSE(settings::readBinary(kKey, "Text"));
    EXPECT_FALSE(settings::readDword(kKey, "Text"));
    EXPECT_FALSE(settings::readString(kKey, "Number"));
    // The same value name under another key is another value.
    EXPECT_FALSE(settings::readString(settings::kPrefsKey, "Text"));
}

TEST_F(SettingsStoreTest, LaterWriteReplacesAndDeleteRemoves) {
    ASSERT_TRUE(settings::writeString(kKey, "Text", "a much longer first value"));
    // The shorter second write must leave no tail of the longer first value.
    ASSERT_TRUE(settings::writeString(kKey, "Text", "short"));
    EXPECT_EQ(settings::readString(kKey, "Text"), "short");
    // A write of another type replaces the value under the same name, so the string is gone.
    ASSERT_TRUE(settings::writeDword(kKey, "Text", 3));
    EXPECT_FALSE(settings::readString(kKey, "Text"));
    EXPECT_TRUE(settings::deleteValue(kKey, "Text"));
    EXPECT_FALSE(settings::readDword(kKey, "Text"));
    // Deleting a value that is already gone, or one under a key that never existed, still
    // succeeds.
    EXPECT_TRUE(settings::deleteValue(kKey, "Text"));
    EXPECT_TRUE(settings::deleteValue("SOFTWARE\\NoSuchKey", "Text"));
}

TEST_F(SettingsStoreTest, NamesThatWouldLeaveTheKeyAreRefused) {
    // Names outside printable ASCII too: their case folding differs between systems.
    const char* const badNames[] = {"", "..", ".hidden", "a/b", "../../escape", "Caf\xc3\xa9", "Tab\there"};
    for (const char* name : badNames) {
        SCOPED_TRACE(name);
        // A refused name is refused both for writing and for reading, so a read cannot reach
        // outside the key either.
        EXPECT_FALSE(settings::writeDword(kKey, name, 1));
        EXPECT_FALSE(settings::readDword(kKey, name));
    }
    // The refused keys are: an empty key, a ".." component, an empty component between two
    // backslashes, a forward slash, a leading backslash and a non-ASCII component.
    const char* const badKeys[] = {"", "SOFTWARE\\..\\x", "SOFTWARE\\\\x", "SOFTWARE/x", "\\SOFTWARE",
                                   "SOFTWARE\\\xc3\x89t\xc3\xa9"};
    for (const char* key : badKeys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(settings::writeDword(key, "Number", 1));
    }
    EXPECT_FALSE(settings::writeDword(nullptr, "Number", 1));
    EXPECT_FALSE(settings::writeDword(kKey, nullptr, 1));
}

TEST_F(SettingsStoreTest, ValuesAtTheSizeLimitAreRefusedAndTheStoredOneStays) {
    // kMaxValueBytes itself is the first size refused. One byte less is stored.
    const std::vector<uint8_t> largest(settings::kMaxValueBytes - 1, 0x5a);
    ASSERT_TRUE(settings::writeBinary(kKey, "Large", largest.data(), largest.size()));
    EXPECT_EQ(settings::readBinary(kKey, "Large"), largest);
    const std::vector<uint8_t> tooLarge(settings::kMaxValueBytes, 0xa5);
    // A refused write leaves the earlier value in place rather than deleting it.
    EXPECT_FALSE(settings::writeBinary(kKey, "Large", tooLarge.data(), tooLarge.size()));
    EXPECT_EQ(settings::readBinary(kKey, "Large"), largest);
}

// One rule on every back end: the limit counts the bytes the caller hands over, for a string
// its UTF-8 bytes, whatever the stored form (the registry's UTF-16 doubles an ASCII text, and
// holds a three-byte UTF-8 character in two).
TEST_F(SettingsStoreTest, StringLimitCountsUtf8BytesOnEveryBackEnd) {
    // The euro sign is three bytes in UTF-8. So 300000 of them make 900000 bytes, which is stored,
    // while 400000 make 1200000 bytes, which is refused.
    const std::string euro = "\xe2\x82\xac";
    auto repeated = [](const std::string& unit, size_t count) {
        std::string text;
        text.reserve(unit.size() * count);
        for (size_t i = 0; i < count; ++i) text += unit;
        return text;
    };
    const struct {
        const char* what;
        std::string text;
        bool stored;
    } cases[] = {
        {"600000 ASCII characters", std::string(600000, 'a'), true},
        {"largest ASCII text", std::string(settings::kMaxValueBytes - 1, 'b'), true},
        {"ASCII text at the limit", std::string(settings::kMaxValueBytes, 'c'), false},
        {"300000 euro signs, 900000 bytes", repeated(euro, 300000), true},
        {"400000 euro signs, 1200000 bytes", repeated(euro, 400000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from "before", so a refused write can be checked to leave that value
        // unchanged.
        ASSERT_TRUE(settings::writeString(kKey, "Text", "before"));
        EXPECT_EQ(settings::writeString(kKey, "Text", c.text), c.stored);
        const std::optional<std::string> read = settings::readString(kKey, "Text");
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == (c.stored ? c.text : std::string("before")));
    }
}

// Key paths and value names are one value whatever their case, as the registry has them.
TEST_F(SettingsStoreTest, NamesDifferingOnlyInCaseAreOneValue) {
    // This is the same key as kKey, spelled in other cases.
    const char* const otherKey = "software\\ORV-SOUND\\orvmorix";
    ASSERT_TRUE(settings::writeDword(kKey, "DefaultBank", 1));
    EXPECT_EQ(settings::readDword(otherKey, "DEFAULTBANK"), 1u);
    ASSERT_TRUE(settings::writeDword(otherKey, "defaultbank", 2));
    EXPECT_EQ(settings::readDword(kKey, "DefaultBank"), 2u);
    EXPECT_TRUE(settings::deleteValue("SOFTWARE\\orv-sound\\ORVMORIX", "DEFAULTbank"));
    EXPECT_FALSE(settings::readDword(kKey, "DefaultBank"));
    EXPECT_FALSE(settings::readDword(otherKey, "defaultbank"));
}

#if !defined(_WIN32)
// On these systems each key component is a folder under the store's root, and each value is a file
// named after it. This helper builds the path only for values under kKey.
std::string valueFile(const std::string& root, const std::string& name) {
    return root + "/SOFTWARE/Orv-sound/Orvmorix/" + name;
}

// Overwrites a value's file directly, bypassing the store, to plant damaged or unusual content.
void writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(SettingsStoreTest, OneFolderPerKeyOneFilePerValue) {
    ASSERT_TRUE(settings::writeDword(kKey, "Number", 0x04030201u));
    std::ifstream in(valueFile(folder.path(), "Number"), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file holds a leading byte that differs by type (4 here for a DWORD; 1 and 3 appear below
    // for a string and a binary), followed by the value in little-endian order: 0x04030201 becomes
    // 01 02 03 04.
    EXPECT_EQ(content, std::string("\x04\x01\x02\x03\x04", 5));
}

TEST_F(SettingsStoreTest, DamagedValueFilesGiveNothing) {
    ASSERT_TRUE(settings::writeDword(kKey, "Number", 1));
    const std::string path = valueFile(folder.path(), "Number");
    // The damaged files are: an empty file, a DWORD cut to two bytes, one with a fifth data byte,
    // and a DWORD with an unknown leading byte. Each must read as missing.
    const std::string damaged[] = {std::string(), std::string("\x04\x01\x02", 3), std::string("\x04\x01\x02\x03\x04\x05", 6),
                                   std::string("\x09\x01\x02\x03\x04", 5)};
    for (const std::string& bytes : damaged) {
        writeRaw(path, bytes);
        EXPECT_FALSE(settings::readDword(kKey, "Number")) << bytes.size();
    }
}

TEST_F(SettingsStoreTest, OversizedValueFileGivesNothing) {
    ASSERT_TRUE(settings::writeBinary(kKey, "Large", "x", 1));
    // The planted file's payload is kMaxValueBytes long, a size a write would refuse, so the read
    // refuses it too.
    writeRaw(valueFile(folder.path(), "Large"), "\x03" + std::string(settings::kMaxValueBytes, 'x'));
    EXPECT_FALSE(settings::readBinary(kKey, "Large"));
}

// The folders and files keep the case they were first written with, and there is one of each.
TEST_F(SettingsStoreTest, FilesKeepTheCaseTheyWereFirstWrittenWith) {
    ASSERT_TRUE(settings::writeDword(kKey, "DefaultBank", 1));
    // The second write, in other case, replaces the value in the existing file. The PREFS folder
    // is created lowercase, because it is first written in this call.
    ASSERT_TRUE(settings::writeDword("SOFTWARE\\ORV-SOUND\\ORVMORIX", "DEFAULTBANK", 2));
    ASSERT_TRUE(settings::writeDword("software\\orv-sound\\orvmorix\\prefs", "Metering_Scale", 3));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        names.push_back(entry.path().string().substr(folder.path().size()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"/SOFTWARE", "/SOFTWARE/Orv-sound", "/SOFTWARE/Orv-sound/Orvmorix",
                                               "/SOFTWARE/Orv-sound/Orvmorix/DefaultBank",
                                               "/SOFTWARE/Orv-sound/Orvmorix/prefs",
                                               "/SOFTWARE/Orv-sound/Orvmorix/prefs/Metering_Scale"}));
    EXPECT_EQ(settings::readDword(kKey, "DefaultBank"), 2u);
}

// Anything but a regular file at a value's place is a missing value, found so without waiting:
// a named pipe would hold a blocking reader until some program writes to it.
TEST_F(SettingsStoreTest, NamedPipeAtAValuesPlaceIsAMissingValueWithoutWaiting) {
    ASSERT_TRUE(settings::writeBinary(kKey, "Other", "x", 1));
    orvtest::NamedPipe pipe(valueFile(folder.path(), "DefaultBank"));
    ASSERT_TRUE(pipe.made());
    // read starts out holding a value, so the check below proves the read actually returned
    // nothing. finishesWithin fails if the read blocks on the pipe.
    std::optional<std::vector<uint8_t>> read = std::vector<uint8_t>{1};
    EXPECT_TRUE(pipe.finishesWithin(std::chrono::seconds(10), [&] { read = settings::readBinary(kKey, "DefaultBank"); }));
    EXPECT_FALSE(read);
    // A folder there is no value either.
    std::filesystem::create_directory(valueFile(folder.path(), "Folder"));
    EXPECT_FALSE(settings::readBinary(kKey, "Folder"));
}

TEST_F(SettingsStoreTest, StringEndsAtItsFirstTerminator) {
    ASSERT_TRUE(settings::writeString(kKey, "Text", "x"));
    // The leading byte 1 marks a string. The text ends at the first zero byte, so "cd" is dropped.
    writeRaw(valueFile(folder.path(), "Text"), std::string("\x01" "ab\0cd", 6));
    EXPECT_EQ(settings::readString(kKey, "Text"), "ab");
}

TEST_F(SettingsStoreTest, RelativeConfigFolderFallsBackToHome) {
    const std::string home = folder.path() + "/home";
    const char* priorHome = std::getenv("HOME");
    // The previous HOME is kept so it can be put back before any assertion can end the test.
    const std::string savedHome = priorHome ? priorHome : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // A relative XDG_CONFIG_HOME is not used, so the value lands under HOME/.config instead.
    const bool written = settings::writeDword(kKey, "Number", 5);
    ::setenv("HOME", savedHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    ASSERT_TRUE(written);
    EXPECT_TRUE(std::ifstream(home + "/.config/SOFTWARE/Orv-sound/Orvmorix/Number").good());
}

// Two writers replace one value over and over while a reader reads it: every read is one of the
// two complete values, never a mixture or a short one.
TEST_F(SettingsStoreTest, ConcurrentWritersNeverLeaveATornValue) {
    // The two values differ in both size and content, so a torn or short read cannot equal either
    // of them.
    const std::vector<uint8_t> a(20000, 0xaa), b(30000, 0xbb);
    ASSERT_TRUE(settings::writeBinary(kKey, "Blob", a.data(), a.size()));
    // The writers go on until the reader has read this often while they write, however the
    // threads are scheduled.
    constexpr int kWritesEach = 25;
    constexpr int kReadsDuringWrites = 50;
    std::atomic<int> writersDone{0};
    std::atomic<int> failedWrites{0};
    std::atomic<int> reads{0};
    auto writer = [&](const std::vector<uint8_t>& v) {
        // Each writer writes at least kWritesEach times and keeps going until the reader has read
        // kReadsDuringWrites times. This way the reads overlap the writes however the threads are
        // scheduled.
        for (int i = 0; i < kWritesEach || reads.load() < kReadsDuringWrites; ++i)
            failedWrites += !settings::writeBinary(kKey, "Blob", v.data(), v.size());
        ++writersDone;
    };
    std::thread wa(writer, std::cref(a)), wb(writer, std::cref(b));
    int torn = 0;
    while (writersDone.load() < 2) {
        const auto v = settings::readBinary(kKey, "Blob");
        // A read that finds nothing counts as torn as well, because a replace must never leave a
        // moment without the value.
        torn += !v || (*v != a && *v != b);
        ++reads;
    }
    wa.join();
    wb.join();
    EXPECT_EQ(torn, 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(failedWrites.load(), 0);
    // No temporary is left behind.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/SOFTWARE/Orv-sound/Orvmorix")) {
        (void)entry;
        ++files;
    }
    // Only the Blob file may remain: no temporary files from the replacing writes are left behind.
    EXPECT_EQ(files, 1u);
}
#endif

}  // namespace
}  // namespace orv
