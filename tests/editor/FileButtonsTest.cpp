// The strip's load and save buttons through the editor's window: what each dialog asks for, what
// its answer does (at once or later), and what the user is told when a file cannot be used.
#include "FileButtonsFixture.h"

namespace orvtest {
namespace {

using Mode = orv::FileDialogRequest::Mode;
using orv::RememberedPaths;

TEST_F(FileButtonsTest, PresetSavedAndLoadedThroughTheButtonsRestoresValuesAndName) {
    // The folder remembered before any choice is the one the first save dialog starts in.
    const std::string startFolder = remembered().folder();
    setKnobs(0.2f);
    rename("Bright master");
    const std::vector<float> saved = knobValues();
    // The answer is queued before the press; with answerLater unset, chooseFile answers at once,
    // so the file is written when press returns.
    pressChoosing(kSavePreset, files.file("Bright master.orv"));
    ASSERT_EQ(script.requests.size(), 1u);
    const orv::FileDialogRequest& save = script.requests[0];
    EXPECT_EQ(save.mode, Mode::save);
    EXPECT_EQ(save.title, "Save preset");
    EXPECT_EQ(save.filterName, "Orv Preset");
    EXPECT_EQ(save.extension, "orv");
    EXPECT_EQ(save.folder, startFolder);
    // No preset name is remembered yet, so none is offered.
    EXPECT_EQ(save.defaultName, "");
    EXPECT_EQ(fileBytes("Bright master.orv").size(), 1041u);
    // A successful save remembers its folder and, per kind, its file name.
    EXPECT_EQ(remembered().folder(), files.folder());
    EXPECT_EQ(remembered().fileName(RememberedPaths::Kind::Preset), "Bright master.orv");

    setKnobs(0.6f);
    rename("Other");
    // The values must differ before loading, or the later equality would prove nothing.
    ASSERT_NE(knobValues(), saved);
    pressChoosing(kLoadPreset, files.file("Bright master.orv"));
    const orv::FileDialogRequest& load = script.requests.at(1);
    EXPECT_EQ(load.mode, Mode::open);
    EXPECT_EQ(load.title, "Load preset");
    EXPECT_EQ(load.filterName, "Orv Preset");
    EXPECT_EQ(load.extension, "orv");
    EXPECT_EQ(load.folder, files.folder()) << "opens where the last file was chosen";
    EXPECT_EQ(knobValues(), saved);
    EXPECT_EQ(programName(), "Bright master");
    EXPECT_TRUE(script.messages.empty());

    pressChoosing(kSavePreset, files.file("again.orv"));
    // The name offered is the file name the last preset save remembered.
    EXPECT_EQ(script.requests.at(2).defaultName, "Bright master.orv") << "the last preset name is offered";
}

// Names with spaces, non-ASCII letters and the longest a file system allows.
TEST_F(FileButtonsTest, BankRoundTripsUnderAnyFileNameAndMakesProgramZeroCurrent) {
    // A plain name with spaces, a name with multi-byte UTF-8 letters, and 250 letters plus the
    // extension.
    const std::string names[] = {
        "Session bank 1.orvb",
        "Mastering \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x80\x94 \xE6\x9C\x80\xE7\xB5\x82.orvb",
        std::string(250, 'b') + ".orvb",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Program 3 is edited so the bank must carry a program other than 0.
        selectProgram(3);
        setKnobs(0.3f);
        rename("Third");
        const std::vector<float> third = knobValues();
        pressChoosing(kSaveBank, files.file(name));
        EXPECT_EQ(script.requests.back().title, "Save bank");
        EXPECT_EQ(script.requests.back().filterName, "Orv Bank");
        EXPECT_EQ(script.requests.back().extension, "orvb");
        ASSERT_EQ(fileBytes(name).size(), 27041u);
        EXPECT_EQ(remembered().fileName(RememberedPaths::Kind::Bank), name);

        setKnobs(0.7f);
        rename("Changed");
        // Program 5 is made current before the load so that program 0 being current afterwards
        // comes from the load.
        selectProgram(5);
        pressChoosing(kLoadBank, files.file(name));
        EXPECT_EQ(script.requests.back().title, "Load bank");
        EXPECT_EQ(host.dispatch(effGetProgram), 0) << "program 0 current after a bank";
        selectProgram(3);
        EXPECT_EQ(knobValues(), third);
        EXPECT_EQ(programName(), "Third");
        // The streamed text is only evaluated when the expectation fails, so front() is only read
        // from a non-empty list.
        EXPECT_TRUE(script.messages.empty()) << script.messages.front().second;
    }
    // Each save leaves only the chosen file in the folder: three names, three files.
    EXPECT_EQ(files.names().size(), std::size(names)) << "no temporary left";
}

// A right click asks for the byte order opposite to the one the file shows.
TEST_F(FileButtonsTest, RightClickLoadsTheByteOrderInverted) {
    rename("Native order");
    setKnobs(0.25f);
    const std::vector<float> saved = knobValues();
    pressChoosing(kSavePreset, files.file("native.orv"));
    // The same preset with its byte order reversed, written under a second name.
    writeBytes(files, "other.orv", reversedStream(fileBytes("native.orv")));

    struct Case {
        const char* file;
        float value;
        const char* title;
        bool loads;
    };
    // A left click (1.0) loads either file in its own order; a right click (0.5) forces the order
    // opposite to the file's own, so both files are refused with one message and nothing changes.
    const Case cases[] = {
        {"native.orv", 1.0f, "Load preset", true},
        {"native.orv", 0.5f, "Load preset (endian-reversed)", false},
        {"other.orv", 1.0f, "Load preset", true},
        {"other.orv", 0.5f, "Load preset (endian-reversed)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.value == 0.5f ? " right click" : " left click"));
        setKnobs(0.6f);
        rename("Before");
        // Cleared for each case, so the message count belongs to this case alone.
        script.messages.clear();
        pressChoosing(kLoadPreset, files.file(c.file), c.value);
        EXPECT_EQ(script.requests.back().title, c.title);
        EXPECT_EQ(programName(), c.loads ? "Native order" : "Before");
        EXPECT_EQ(knobValues() == saved, c.loads);
        EXPECT_EQ(script.messages.size(), c.loads ? 0u : 1u);
    }
    script.answers.push_back(chosen(files.file("native.orvb")));
    // Only the title of a right-clicked bank load is checked here.
    press(kLoadBank, 0.5f);
    EXPECT_EQ(script.requests.back().title, "Load bank (endian-reversed)");
}

TEST_F(FileButtonsTest, ACancelledOrUnavailableDialogChangesNothing) {
    setKnobs(0.4f);
    const std::vector<float> before = knobValues();
    const std::string folder = remembered().folder();
    for (int32_t tag : {kLoadBank, kSaveBank, kLoadPreset, kSavePreset}) {
        script.answers.push_back(cancelled());
        // A cancelled dialog still counts as a used press.
        ASSERT_TRUE(press(tag));
    }
    EXPECT_EQ(script.requests.size(), 4u);
    EXPECT_EQ(knobValues(), before);
    EXPECT_EQ(remembered().folder(), folder);
    EXPECT_TRUE(script.messages.empty());
    // Nothing was written into the folder.
    EXPECT_TRUE(files.names().empty());

    // No chooser on this system: the user is told why, under the dialog's title.
    script.answers.push_back(unavailable("Install zenity or kdialog to choose files."));
    // The right click changes the dialog's title, and the message is shown under that same title.
    press(kLoadPreset, 0.5f);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].first, "Load preset (endian-reversed)");
    EXPECT_EQ(script.messages[0].second, "Install zenity or kdialog to choose files.");
    EXPECT_EQ(knobValues(), before);
}

TEST_F(FileButtonsTest, OtherControlsAreNotFileButtons) {
    // Tags that are not the four file buttons are refused: handleFileButton answers false and asks
    // for no dialog.
    for (int32_t tag : {1000, 1001, 1006, 1012, 1013, 1018, 1020, 5}) EXPECT_FALSE(press(tag)) << tag;
    EXPECT_TRUE(script.requests.empty());
}

// The chooser answers from a later idle: until then the file buttons ask for no second dialog; the
// answer is applied when it comes.
TEST_F(FileButtonsTest, WhileADialogIsOpenTheFileButtonsDoNothing) {
    setKnobs(0.15f);
    rename("Kept");
    const std::vector<float> saved = knobValues();
    pressChoosing(kSavePreset, files.file("kept.orv"));
    setKnobs(0.55f);

    // From now on ScriptedWindow keeps the callback and answers only from the next pumpEvents.
    script.answerLater = true;
    // No answer is queued yet, so even a pump would leave this dialog waiting.
    ASSERT_TRUE(press(kLoadPreset));
    EXPECT_TRUE(host.editor().isFileDialogPending());
    // Each press is still reported as used, yet records no request.
    for (int32_t tag : {kLoadBank, kSaveBank, kLoadPreset, kSavePreset}) EXPECT_TRUE(press(tag)) << "used, ignored";
    EXPECT_EQ(script.requests.size(), 2u) << "no second dialog";

    // The answer is queued only now, so nothing can have been applied yet.
    script.answers.push_back(chosen(files.file("kept.orv")));
    EXPECT_NE(knobValues(), saved) << "nothing before the answer";
    // The idle pass pumps the window's events, where the scripted window hands the waiting dialog
    // this answer.
    host.idle();
    EXPECT_FALSE(host.editor().isFileDialogPending());
    EXPECT_EQ(knobValues(), saved);
    EXPECT_EQ(programName(), "Kept");
    ASSERT_TRUE(press(kSaveBank));
    EXPECT_EQ(script.requests.size(), 3u) << "free again after the answer";
}

TEST_F(FileButtonsTest, ADialogOpenWhenTheWindowClosesIsForgotten) {
    script.answerLater = true;
    ASSERT_TRUE(press(kSaveBank));
    ASSERT_TRUE(host.editor().isFileDialogPending());
    // Closing the window drops the waiting dialog, so the editor no longer counts one as pending.
    host.closeEditor();
    EXPECT_FALSE(host.editor().isFileDialogPending()) << "a closed window never answers";
    // Without a window the press is used but no dialog is asked for.
    EXPECT_TRUE(press(kSaveBank));
    EXPECT_EQ(script.requests.size(), 1u) << "no window: no dialog";

    openWindow();
    script.answers.push_back(chosen(files.file("new window.orvb")));
    // answerLater is still set, so the save happens only at the idle pass on the new window.
    ASSERT_TRUE(press(kSaveBank));
    host.idle();
    EXPECT_EQ(script.requests.size(), 2u);
    EXPECT_TRUE(files.exists("new window.orvb"));
}

// One refusal case: the button pressed, the caption and text expected, and a function that
// prepares the folder and returns the path to choose.
struct RefusedFile {
    const char* what;
    int32_t tag;
    const char* caption;
    const char* text;
    // Prepares the folder; answers the path chosen.
    std::string (*prepare)(const TempFiles& files);
};

TEST_F(FileButtonsTest, AFileThatCannotBeUsedIsReportedAndChangesNothing) {
    const RefusedFile cases[] = {
        {"save into a folder that does not exist", kSavePreset, "Preset not saved",
         "The file \"a.orv\" was not saved: the folder does not exist.",
         [](const TempFiles& f) { return f.file("missing") + "/a.orv"; }},
        {"save over a read-only file", kSaveBank, "Bank not saved", "The file \"old.orvb\" was not saved: permission denied.",
         [](const TempFiles& f) {
             // Read-only for its owner, so overwriting it must fail.
             std::filesystem::permissions(f.path() / "old.orvb", std::filesystem::perms::owner_read);
             return f.file("old.orvb");
         }},
#if !defined(_WIN32)
        {"save into a read-only folder", kSavePreset, "Preset not saved",
         "The file \"new.orv\" was not saved: permission denied.",
         [](const TempFiles& f) {
             // The folder keeps read and search rights but loses write, so no new file can be made
             // in it.
             std::filesystem::permissions(f.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             return f.file("new.orv");
         }},
#endif
        {"load a file that is not ours", kLoadPreset, "Preset not loaded",
         "The file \"old.orvb\" was not loaded: it is not a valid Orv Morix preset file.",
         [](const TempFiles& f) { return f.file("old.orvb"); }},
        {"load a missing file", kLoadBank, "Bank not loaded", "The file \"gone.orvb\" was not loaded: it does not exist.",
         [](const TempFiles& f) { return f.file("gone.orvb"); }},
    };
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so permissions changed in one case never reach the next.
        TempFiles folder;
        // Each case starts from a saved bank, which every case then requires to stay unchanged.
        pressChoosing(kSaveBank, folder.file("old.orvb"));
        const Bytes old = readBytes(folder, "old.orvb");
        ASSERT_EQ(old.size(), 27041u);
        setKnobs(0.45f);
        rename("Unchanged");
        const std::vector<float> before = knobValues();
        script.messages.clear();

        // prepare runs before the press, and its path becomes the queued answer.
        pressChoosing(c.tag, c.prepare(folder));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].first, c.caption);
        EXPECT_EQ(script.messages[0].second, c.text);
        // A refused save must not damage the file it would have replaced.
        EXPECT_EQ(readBytes(folder, "old.orvb"), old) << "the old file is whole";
        // Nor may it leave a partial or temporary file beside it.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"old.orvb"}) << "nothing else written";
        EXPECT_EQ(knobValues(), before);
        EXPECT_EQ(programName(), "Unchanged");
    }
}

}  // namespace
}  // namespace orvtest
