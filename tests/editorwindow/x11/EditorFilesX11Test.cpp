// The strip's file and manual buttons in the loaded plug-in's real X11 window: a click starts the
// desktop's chooser (a stand-in `zenity`, alone on PATH, that answers with the path the test put
// in its folder or cancels), the host keeps idling while it runs, and the answer loads or saves
// the file; messages reach the same program.
#include "X11EditorFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EditorLayoutPoints.h"
#include "HostIdleLoop.h"
#include "support/VstHost.h"

namespace orvtest {
namespace {

// Records every call's arguments, one a line, in "dialogs" or "messages"; a chooser prints the
// content of "answer", or cancels when there is none.
constexpr const char* kStandIn = R"sh(#!/bin/sh
PATH=/usr/bin:/bin
here="$(dirname "$0")"
if [ "$1" = --file-selection ]; then
  printf '%s\n' "$@" >> "$here/dialogs"
  [ -e "$here/answer" ] || exit 1
  cat "$here/answer"
  exit 0
fi
printf '%s\n' "$@" >> "$here/messages"
exit 0
)sh";

// Middles of the strip's buttons.
constexpr int32_t kSavePresetX = 112, kLoadPresetX = 174, kButtonsY = 454;
constexpr int32_t kManualX = 515, kManualY = 453;

class EditorFilesX11Test : public X11EditorFixture {
protected:
    void SetUp() override {
        X11EditorFixture::SetUp();
        char pattern[] = "/tmp/orv-editor-files.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", folder.c_str(), 1);
        std::ofstream(folder + "/zenity") << kStandIn;
        chmod((folder + "/zenity").c_str(), 0755);
        ASSERT_TRUE(plugin.open());
        ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        idleFor(150);
    }
    void TearDown() override {
        plugin.close();
        X11EditorFixture::TearDown();
        setenv("PATH", savedPath.c_str(), 1);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // A click in the editor window, whose top-left corner is the parent's.
    void clickAt(int32_t x, int32_t y, unsigned int which = Button1) {
        movePointer(x, y);
        idleFor(30);
        click(x, y, which);
    }

    void answerWith(const std::string& path) { std::ofstream(folder + "/answer") << path << "\n"; }
    void cancelDialogs() { unlink((folder + "/answer").c_str()); }
    std::string read(const std::string& name) const {
        std::ifstream in(folder + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    size_t dialogCount() const {
        const std::string all = read("dialogs");
        size_t n = 0;
        for (size_t at = all.find("--file-selection"); at != std::string::npos; at = all.find("--file-selection", at + 1)) ++n;
        return n;
    }
    static off_t sizeOf(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
    }
    std::string programName() { return plugin.text(effGetProgramName); }

    std::string folder;
    std::string savedPath;
};

TEST_F(EditorFilesX11Test, APresetSavedAndLoadedThroughTheDesktopChooserComesBack) {
    const std::string file = folder + "/My Song \xC3\xA4.orv";
    plugin.setParameter(1, 0.3f);
    plugin.dispatch(effSetProgramName, 0, 0, const_cast<char*>("Through X"));
    const float saved = plugin.getParameter(1);
    answerWith(file);
    clickAt(kSavePresetX, kButtonsY);
    ASSERT_TRUE(idleUntil([&] { return sizeOf(file) == 1041; }));
    const std::string dialog = read("dialogs");
    EXPECT_NE(dialog.find("--save\n"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("--title=Save preset\n"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("--file-filter=Orv Preset | *.orv\n"), std::string::npos) << dialog;

    plugin.setParameter(1, 0.8f);
    plugin.dispatch(effSetProgramName, 0, 0, const_cast<char*>("Changed"));
    clickAt(kLoadPresetX, kButtonsY);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(1) == saved; }));
    EXPECT_EQ(programName(), "Through X");
    EXPECT_NE(read("dialogs").find("--title=Load preset\n"), std::string::npos);
    EXPECT_NE(read("dialogs").find("--filename=" + folder + "/\n"), std::string::npos) << "opens in the chosen folder";
    EXPECT_EQ(read("messages"), "");

    // A right click asks for the other byte order, which this file is not in: it is refused.
    clickAt(kLoadPresetX, kButtonsY, Button3);
    ASSERT_TRUE(idleUntil([&] { return read("messages").find("Preset not loaded") != std::string::npos; }));
    EXPECT_NE(read("dialogs").find("--title=Load preset (endian-reversed)\n"), std::string::npos);
}

TEST_F(EditorFilesX11Test, ACancelledChooserChangesNothingAndAFailedSaveIsReported) {
    const float before = plugin.getParameter(1);
    cancelDialogs();
    clickAt(kLoadPresetX, kButtonsY);
    ASSERT_TRUE(idleUntil([&] { return dialogCount() == 1; }));
    idleFor(200);
    EXPECT_EQ(plugin.getParameter(1), before);
    EXPECT_EQ(read("messages"), "");

    answerWith(folder + "/no such folder/a.orv");
    clickAt(kSavePresetX, kButtonsY);
    ASSERT_TRUE(idleUntil([&] { return !read("messages").empty(); }));
    const std::string message = read("messages");
    EXPECT_NE(message.find("--title=Preset not saved\n"), std::string::npos) << message;
    EXPECT_NE(message.find("--text=The file \"a.orv\" was not saved: the folder does not exist.\n"), std::string::npos)
        << message;
    EXPECT_EQ(sizeOf(folder + "/no such folder"), -1);
}

TEST_F(EditorFilesX11Test, TheManualButtonReportsAManualThatCannotBeOpened) {
    clickAt(kManualX, kManualY);
    ASSERT_TRUE(idleUntil([&] { return !read("messages").empty(); }));
    EXPECT_NE(read("messages").find("--text=Could not open user manual\n"), std::string::npos) << read("messages");
    EXPECT_EQ(dialogCount(), 0u);
}

}  // namespace
}  // namespace orvtest
