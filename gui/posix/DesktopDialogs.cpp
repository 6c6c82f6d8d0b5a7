/*
 * Builds argument lists for zenity or kdialog and runs them as ChildProcess instances. chooseFile
 * starts at most one chooser and keeps its callback, and showMessage starts message boxes that are
 * only reaped. poll, called repeatedly, drops finished message boxes and, once the chooser ends,
 * turns its standard output into a FileDialogAnswer. zenity is preferred when both are on PATH,
 * and failing to find or start a program is answered at once as unavailable.
 */
#include "gui/posix/DesktopDialogs.h"

#include <algorithm>
#include <utility>

namespace orv {
namespace {

// Where the chooser starts: the folder, with the offered name when saving.
std::string startPath(const FileDialogRequest& request) {
    // For example, folder "/data" in save mode with defaultName "a.txt" gives "/data/a.txt", and
    // open mode gives "/data/".
    std::string path = request.folder;
    if (!path.empty() && path.back() != '/') path += '/';
    if (request.mode == FileDialogRequest::Mode::save) path += request.defaultName;
    // A relative name starting with '-' would read as an option.
    if (!path.empty() && path.front() == '-') path = "./" + path;
    return path;
}

using Program = std::pair<std::string, bool>;  // path, whether it is kdialog

// PATH is searched on each call; with neither program present the path is empty.
Program findDialogProgram() {
    const std::string zenity = findProgramOnPath("zenity");
    if (!zenity.empty()) return {zenity, false};
    return {findProgramOnPath("kdialog"), true};
}

}  // namespace

DesktopDialogs::~DesktopDialogs() = default;

// Each entry becomes one argv element with no shell in between, so spaces in a title need no
// quoting. Extension "png" with filterName "Images" gives "--file-filter=Images | *.png".
std::vector<std::string> DesktopDialogs::zenityFileArguments(const FileDialogRequest& request) {
    std::vector<std::string> arguments{"--file-selection"};
    if (request.mode == FileDialogRequest::Mode::save) {
        arguments.emplace_back("--save");
        arguments.emplace_back("--confirm-overwrite");
    }
    if (!request.title.empty()) arguments.push_back("--title=" + request.title);
    const std::string start = startPath(request);
    if (!start.empty()) arguments.push_back("--filename=" + start);
    if (!request.extension.empty()) {
        const std::string pattern = "*." + request.extension;
        arguments.push_back("--file-filter=" + (request.filterName.empty() ? pattern : request.filterName) + " | " +
                            pattern);
    }
    return arguments;
}

// kdialog takes the start path as the first positional argument, "." when there is none, then a
// filter such as "*.png|Images".
std::vector<std::string> DesktopDialogs::kdialogFileArguments(const FileDialogRequest& request) {
    std::vector<std::string> arguments{request.mode == FileDialogRequest::Mode::save ? "--getsavefilename"
                                                                                     : "--getopenfilename"};
    const std::string start = startPath(request);
    arguments.push_back(start.empty() ? "." : start);
    if (!request.extension.empty())
        arguments.push_back("*." + request.extension + (request.filterName.empty() ? "" : "|" + request.filterName));
    if (!request.title.empty()) {
        arguments.emplace_back("--title");
        arguments.push_back(request.title);
    }
    return arguments;
}

std::vector<std::string> DesktopDialogs::zenityMessageArguments(const std::string& caption, const std::string& text) {
    // The text is shown as it is, not read as markup.
    return {"--info", "--no-markup", "--title=" + caption, "--text=" + text};
}

std::vector<std::string> DesktopDialogs::kdialogMessageArguments(const std::string& caption,
                                                                 const std::string& text) {
    // kdialog takes the text as the positional value after --msgbox.
    return {"--msgbox", text, "--title", caption};
}

void DesktopDialogs::chooseFile(const FileDialogRequest& request,
                                std::function<void(const FileDialogAnswer&)> answered) {
    // The open chooser and its stored callback are left untouched.
    if (chooser_) {
        answered(FileDialogAnswer{FileDialogAnswer::Outcome::cancelled, {}, {}});
        return;
    }
    const auto [program, isKdialog] = findDialogProgram();
    if (program.empty()) {
        answered(FileDialogAnswer{FileDialogAnswer::Outcome::unavailable, {}, kNoChooser});
        return;
    }
    // answered_ is stored only after a successful start; on any failure the callback has already
    // run before this returns.
    chooser_ = ChildProcess::start(program, isKdialog ? kdialogFileArguments(request) : zenityFileArguments(request));
    if (!chooser_) {
        answered(FileDialogAnswer{FileDialogAnswer::Outcome::unavailable, {}, kNoStart});
        return;
    }
    answered_ = std::move(answered);
}

bool DesktopDialogs::showMessage(const std::string& caption, const std::string& text) {
    const auto [program, isKdialog] = findDialogProgram();
    if (program.empty()) return false;
    auto shown = ChildProcess::start(program, isKdialog ? kdialogMessageArguments(caption, text)
                                                        : zenityMessageArguments(caption, text));
    if (!shown) return false;
    messages_.push_back(std::move(shown));
    return true;
}

void DesktopDialogs::poll() {
    // Every message box is polled once per call, and the finished ones are destroyed here; their
    // output is ignored.
    messages_.erase(std::remove_if(messages_.begin(), messages_.end(), [](const auto& shown) { return shown->poll(); }),
                    messages_.end());
    // Nothing happens until the chooser has ended.
    if (!chooser_ || !chooser_->poll()) return;
    FileDialogAnswer answer;
    std::string path = chooser_->output();
    // One trailing newline is stripped, so "/data/a.txt\n" becomes "/data/a.txt".
    if (!path.empty() && path.back() == '\n') path.pop_back();
    // An exit code of 0, or -1 when the program was signalled or reaped elsewhere, counts as a
    // choice if a path was printed. Any other code, or empty output, leaves the answer as
    // default-constructed.
    if (chooser_->exitCode() <= 0 && !path.empty()) {
        answer.outcome = FileDialogAnswer::Outcome::chosen;
        answer.path = std::move(path);
    }
    // The chooser is released before the callback, so a request made from the callback can start a
    // new one.
    chooser_.reset();
    // Cleared before the call: the answer may ask for another chooser at once.
    auto answered = std::move(answered_);
    answered_ = nullptr;
    answered(answer);
}

}  // namespace orv
