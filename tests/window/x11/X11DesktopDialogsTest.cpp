// The X11 window's file chooser and message box, run as programs beside the host: a stand-in
// `zenity` or `kdialog` written into a folder of its own, alone on PATH, records the arguments it
// got and answers as told.
#include "X11Fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "gui/posix/DesktopDialogs.h"

namespace orvtest {
namespace {

using orv::FileDialogAnswer;
using orv::FileDialogRequest;
using Outcome = FileDialogAnswer::Outcome;

// Both records are written aside and renamed, so a reader never sees one half written.
// plan: choose (print the answer file, exit 0), cancel (exit 1), wait (until the file "go" appears,
// bounded, then choose), hang (sleep until ended).
constexpr const char* kStandIn = R"sh(#!/bin/sh
PATH=/usr/bin:/bin
here="$(dirname "$0")"
for argument in "$@"; do printf '%s\0' "$argument"; done > "$here/argv.part"
mv "$here/argv.part" "$here/argv"
printf '%s\n' "$$" > "$here/pid.part"
mv "$here/pid.part" "$here/pid"
case "$(cat "$here/plan")" in
  choose) cat "$here/answer"; exit 0 ;;
  cancel) exit 1 ;;
  wait) i=0; while [ ! -e "$here/go" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; cat "$here/answer"; exit 0 ;;
  hang) exec sleep 120 ;;
esac
exit 2
)sh";

// Each test runs with PATH holding only a fresh temporary folder, so the window finds zenity or
// kdialog only after install() has put the script there. The folder also holds the script's inputs
// (plan, answer, go) and its records (argv, pid).
class X11DesktopDialogsTest : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        char pattern[] = "/tmp/orv-dialogs.XXXXXX";
        // mkdtemp fills the XXXXXX of pattern in place; on failure the assertion leaves SetUp
        // before PATH is touched.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // The script resets its own PATH to /usr/bin:/bin, so its dirname, cat, mv and sleep still
        // resolve.
        setenv("PATH", folder.c_str(), 1);
        open();
    }
    void TearDown() override {
        // The base TearDown resets the window first, while PATH still points at the folder and the
        // folder still exists.
        X11Fixture::TearDown();
        setenv("PATH", savedPath.c_str(), 1);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    void install(const char* name) {
        const std::string path = folder + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is whole before
        // chmod makes it executable for the PATH lookup.
        std::ofstream(path) << kStandIn;
        chmod(path.c_str(), 0755);
    }
    void write(const char* name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }
    bool exists(const char* name) const { return access((folder + "/" + name).c_str(), F_OK) == 0; }
    std::string read(const char* name) const {
        std::ifstream in(folder + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Splits on the NUL the script writes after every argument, so arguments with spaces survive:
    // "a\0b c\0" gives {"a", "b c"}. A tail with no closing NUL is dropped.
    std::vector<std::string> arguments() const {
        std::vector<std::string> items;
        std::string all = read("argv");
        size_t start = 0;
        for (size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
            items.push_back(all.substr(start, end - start));
        return items;
    }
    // atoi stops at the record's newline and reads a missing record as 0. Under the hang plan,
    // exec keeps this pid for the sleep.
    pid_t standInPid() const { return static_cast<pid_t>(std::atoi(read("pid").c_str())); }
    // Gone and reaped: a zombie still answers kill(pid, 0).
    static bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

    // The callback may run inside chooseFile when nothing is installed, or later from pumpEvents;
    // a second call fails the test.
    void choose(const FileDialogRequest& request) {
        answer.reset();
        window->chooseFile(request, [this](const FileDialogAnswer& given) {
            EXPECT_FALSE(answer.has_value()) << "answered twice";
            answer = given;
        });
    }

    std::string folder;
    std::string savedPath;
    std::optional<FileDialogAnswer> answer;
};

// A folder with spaces and non-ASCII letters, and a name of 255 bytes.
const std::string kUserFolder = "/home/ada/My Presets/Größe ünd Klang";
// Exactly 255 bytes: with "é" taking two bytes the loop stops at 250, "x.orv" adds 5, and the 'y'
// padding is 255 - 250 - 5 = 0 long.
const std::string kLongName = [] {
    std::string name;
    while (name.size() < 250) name += "é";
    return name + "x.orv" + std::string(255 - name.size() - 5, 'y');
}();

struct ChooserCase {
    const char* program;
    FileDialogRequest::Mode mode;
    std::vector<std::string> expected;
};

TEST_F(X11DesktopDialogsTest, ChooserGetsModeTitleStartAndFilterAndAnswersThePathUnchanged) {
    ASSERT_EQ(kLongName.size(), 255u);
    const std::string start = kUserFolder + "/" + kLongName;
    const ChooserCase cases[] = {
        {"zenity", FileDialogRequest::Mode::save,
         {"--file-selection", "--save", "--confirm-overwrite", "--title=Save Preset", "--filename=" + start,
          "--file-filter=Orv Preset | *.orv"}},
        {"zenity", FileDialogRequest::Mode::open,
         {"--file-selection", "--title=Load Preset", "--filename=" + kUserFolder + "/",
          "--file-filter=Orv Preset | *.orv"}},
        {"kdialog", FileDialogRequest::Mode::save,
         {"--getsavefilename", start, "*.orv|Orv Preset", "--title", "Save Preset"}},
        {"kdialog", FileDialogRequest::Mode::open,
         {"--getopenfilename", kUserFolder + "/", "*.orv|Orv Preset", "--title", "Load Preset"}},
    };
    // The script prints the answer with a trailing newline, yet answer->path must equal chosen, so
    // that newline is dropped by the window.
    const std::string chosen = kUserFolder + "/" + kLongName;
    write("plan", "choose");
    write("answer", chosen + "\n");
    for (const ChooserCase& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.mode == FileDialogRequest::Mode::save ? " save" : " open"));
        // Only the program under test may be on PATH, and removing argv keeps the previous case's
        // record from matching.
        unlink((folder + "/zenity").c_str());
        unlink((folder + "/kdialog").c_str());
        unlink((folder + "/argv").c_str());
        install(c.program);
        FileDialogRequest request;
        request.mode = c.mode;
        request.title = c.mode == FileDialogRequest::Mode::save ? "Save Preset" : "Load Preset";
        request.folder = kUserFolder;
        request.filterName = "Orv Preset";
        request.extension = "orv";
        request.defaultName = kLongName;
        choose(request);
        ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->outcome, Outcome::chosen);
        EXPECT_EQ(answer->path, chosen);
        EXPECT_EQ(arguments(), c.expected);
        // The chooser must already be reaped when its answer arrives; a zombie would still answer
        // kill(pid, 0).
        EXPECT_TRUE(gone(standInPid())) << "the chooser was not reaped";
    }
}

TEST_F(X11DesktopDialogsTest, ZenityIsPreferredAndACancelAnswersCancelled) {
    // With both installed, the first argument shows which one ran, and the cancel plan's exit
    // status 1 must give cancelled.
    install("zenity");
    install("kdialog");
    write("plan", "cancel");
    choose(FileDialogRequest{});
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->outcome, Outcome::cancelled);
    EXPECT_EQ(arguments().at(0), "--file-selection");
}

TEST_F(X11DesktopDialogsTest, HostKeepsRunningWhileTheChooserIsOpen) {
    install("zenity");
    // The script then blocks until "go" exists, for up to 400 × 0.05 s = 20 s, well past
    // pumpUntil's 5 s bound.
    write("plan", "wait");
    write("answer", "/tmp/chosen.orv\n");
    choose(FileDialogRequest{});
    ASSERT_TRUE(pumpUntil([&] { return exists("pid"); }));
    settle();
    // With the script running, no answer after settle shows that pumpEvents returned instead of
    // waiting for the chooser.
    EXPECT_FALSE(answer.has_value()) << "the pump waited for the chooser";
    // A second request meanwhile is declined at once; the first carries on.
    std::optional<FileDialogAnswer> second;
    window->chooseFile(FileDialogRequest{}, [&second](const FileDialogAnswer& given) { second = given; });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->outcome, Outcome::cancelled);
    write("go", "");
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->outcome, Outcome::chosen);
    EXPECT_EQ(answer->path, "/tmp/chosen.orv");
}

TEST_F(X11DesktopDialogsTest, NeitherProgramInstalledSaysWhatToInstall) {
    choose(FileDialogRequest{});
    ASSERT_TRUE(answer.has_value()) << "nothing to wait for: the answer comes at once";
    EXPECT_EQ(answer->outcome, Outcome::unavailable);
    EXPECT_NE(answer->reason.find("zenity"), std::string::npos) << answer->reason;
    EXPECT_FALSE(window->showMessage("Orv Morix", "text")) << "the caller must show the message itself";
}

TEST_F(X11DesktopDialogsTest, MessageShowsCaptionAndTextAsTheyAreAndIsReaped) {
    // Brackets, ampersand and quotes must reach the program verbatim; for zenity the expected list
    // also needs --no-markup.
    const std::string text = "Could not open <the manual> & more: \"Orv Morix.pdf\"";
    for (const char* program : {"zenity", "kdialog"}) {
        SCOPED_TRACE(program);
        // Only zenity is unlinked. On the first pass none exists, and on the second its removal
        // leaves the freshly installed kdialog. The pid record goes so that the wait below sees
        // this run's.
        unlink((folder + "/zenity").c_str());
        unlink((folder + "/pid").c_str());
        install(program);
        write("plan", "choose");
        write("answer", "");
        ASSERT_TRUE(window->showMessage("Orv Morix", text));
        // A message gives no callback, so its end is seen through the pid record and the process
        // being reaped.
        ASSERT_TRUE(pumpUntil([&] { return exists("pid") && gone(standInPid()); })) << "the message box was not reaped";
        const std::vector<std::string> expected =
            std::string(program) == "zenity"
                ? std::vector<std::string>{"--info", "--no-markup", "--title=Orv Morix", "--text=" + text}
                : std::vector<std::string>{"--msgbox", text, "--title", "Orv Morix"};
        EXPECT_EQ(arguments(), expected);
    }
}

TEST_F(X11DesktopDialogsTest, ClosingTheWindowEndsWhatIsOpenAndAnswersNothing) {
    install("zenity");
    write("plan", "hang");
    for (bool chooser : {true, false}) {
        SCOPED_TRACE(chooser ? "file chooser" : "message box");
        if (!window) open();
        unlink((folder + "/pid").c_str());
        bool answered = false;
        if (chooser)
            window->chooseFile(FileDialogRequest{}, [&answered](const FileDialogAnswer&) { answered = true; });
        else
            ASSERT_TRUE(window->showMessage("Orv Morix", "text"));
        ASSERT_TRUE(pumpUntil([&] { return exists("pid"); }));
        const pid_t pid = standInPid();
        ASSERT_GT(pid, 0);
        // Nothing is pumped before the check, so destroying the window must itself end and reap
        // the hung process without calling the callback.
        window.reset();
        EXPECT_TRUE(gone(pid)) << "left running, or left a zombie";
        EXPECT_FALSE(answered);
    }
}

}  // namespace
}  // namespace orvtest
