#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/PlatformWindow.h"
#include "gui/posix/ChildProcess.h"

namespace orv {

// The desktop's file chooser and message box, from `zenity` or else `kdialog` found on PATH, each
// run as a program beside the host so that the host keeps drawing while the user decides. poll(),
// called from the window's event pump, finishes them; destroying this ends them and answers nothing.
class DesktopDialogs {
public:
    static constexpr const char* kNoChooser =
        "No file chooser is installed: install zenity (or kdialog) to load and save files.";
    static constexpr const char* kNoStart = "The file chooser could not be started.";

    DesktopDialogs() = default;
    ~DesktopDialogs();
    DesktopDialogs(const DesktopDialogs&) = delete;
    DesktopDialogs& operator=(const DesktopDialogs&) = delete;

    // One chooser at a time: asked again while one is open, the new request is answered `cancelled`
    // at once and the open one carries on.
    void chooseFile(const FileDialogRequest& request, std::function<void(const FileDialogAnswer&)> answered);
    // False when neither program is installed or it cannot be started.
    bool showMessage(const std::string& caption, const std::string& text);
    void poll();

    // The arguments each program gets (after its name).
    static std::vector<std::string> zenityFileArguments(const FileDialogRequest& request);
    static std::vector<std::string> kdialogFileArguments(const FileDialogRequest& request);
    static std::vector<std::string> zenityMessageArguments(const std::string& caption, const std::string& text);
    static std::vector<std::string> kdialogMessageArguments(const std::string& caption, const std::string& text);

private:
    std::unique_ptr<ChildProcess> chooser_;
    std::function<void(const FileDialogAnswer&)> answered_;
    std::vector<std::unique_ptr<ChildProcess>> messages_;
};

}  // namespace orv
