// The strip's file buttons, the messages they give and the manual button.
#include <string>

#include "gui/CControl.h"
#include "gui/CFrame.h"
#include "platform/Shell.h"
#include "presets/CPresetSystemEditor.h"
#include "presets/MessagePanel.h"

namespace orv {

namespace {

// The manual button's tag; handleFileButton sends it to openManual rather than to a file dialog.
constexpr int32_t kManualTag = 1019;

struct FileButton {
    int32_t tag;
    RememberedPaths::Kind kind;
    bool save;
    const char* title;
    const char* reversedTitle;  // loading with the byte order inverted
};

// Load entries carry a second title for the endian-reversed load. Save entries repeat their title
// there, since a save is never reversed.
constexpr FileButton kFileButtons[] = {
    {1002, RememberedPaths::Kind::Bank, false, "Load bank", "Load bank (endian-reversed)"},
    {1003, RememberedPaths::Kind::Bank, true, "Save bank", "Save bank"},
    {1004, RememberedPaths::Kind::Preset, false, "Load preset", "Load preset (endian-reversed)"},
    {1005, RememberedPaths::Kind::Preset, true, "Save preset", "Save preset"},
};

// Null for any tag that is not one of the four file buttons.
const FileButton* fileButtonOf(int32_t tag) {
    for (const FileButton& button : kFileButtons)
        if (button.tag == tag) return &button;
    return nullptr;
}

bool isBank(const FileButton& button) { return button.kind == RememberedPaths::Kind::Bank; }

// The end of "The file ... was not saved" where the system said why; empty where it did not.
std::string reasonOf(FileProblem problem, const FileButton& button) {
    switch (problem) {
        case FileProblem::notFound: return "it does not exist";
        case FileProblem::folderMissing: return "the folder does not exist";
        case FileProblem::accessDenied: return "permission denied";
        case FileProblem::diskFull: return "there is no room left on the disk";
        case FileProblem::nameTooLong: return "the name is too long";
        case FileProblem::notAFile: return "it is not a file";
        case FileProblem::tooLarge: return "it is too large for a preset or bank file";
        case FileProblem::wrongContent:
            return isBank(button) ? "it is not a valid Orv Morix bank file" : "it is not a valid Orv Morix preset file";
        // none and failed give no reason, so failureText ends straight after "saved" or "loaded".
        case FileProblem::none:
        case FileProblem::failed: break;
    }
    return {};
}

std::string failureCaption(const FileButton& button) {
    return std::string(isBank(button) ? "Bank" : "Preset") + (button.save ? " not saved" : " not loaded");
}

// Example: a preset load that fails with notFound gives "The file "x.orv" was not loaded: it does
// not exist." The name is the one paths_ holds for the kind, not the chosen path.
std::string failureText(const FileButton& button, const std::string& fileName, FileProblem problem) {
    std::string text = "The file \"" + fileName + "\" was not " + (button.save ? "saved" : "loaded");
    const std::string reason = reasonOf(problem, button);
    if (!reason.empty()) text += ": " + reason;
    return text + ".";
}

}  // namespace

// Pending only while a ticket is alive and unanswered; once the window drops the callback, the
// weak pointer expires and another dialog may open.
bool CPresetSystemEditor::isFileDialogPending() const {
    const std::shared_ptr<DialogTicket> ticket = pendingDialog_.lock();
    return ticket && !ticket->answered;
}

// Returns false only for a null control or a tag it does not handle. A file button click counts as
// handled even when a missing window, a missing effect or an open dialog stops it from doing
// anything.
bool CPresetSystemEditor::handleFileButton(CControl* control) {
    if (!control) return false;
    const int32_t tag = control->getTag();
    if (tag == kManualTag) {
        openManual(control);
        return true;
    }
    const FileButton* button = fileButtonOf(tag);
    if (!button) return false;
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    if (!window || !presetEffect() || isFileDialogPending()) return true;

    // Only a load button whose value is exactly 0.5 asks for the endian-reversed load.
    const bool reversed = !button->save && control->getValue() == 0.5f;
    FileDialogRequest request;
    request.mode = button->save ? FileDialogRequest::Mode::save : FileDialogRequest::Mode::open;
    request.title = reversed ? button->reversedTitle : button->title;
    request.folder = paths_.folder();
    request.filterName = isBank(*button) ? "Orv Bank" : "Orv Preset";
    request.extension = isBank(*button) ? "orvb" : "orv";
    // Only a save dialog gets a default name: the one remembered for the bank or the preset.
    if (button->save) request.defaultName = paths_.fileName(button->kind);

    // The window drops the callback (and so the ticket) when it closes without an answer.
    auto ticket = std::make_shared<DialogTicket>();
    // The editor keeps only a weak reference; the callback's copy is what keeps the ticket alive.
    pendingDialog_ = ticket;
    window->chooseFile(request, [this, ticket, tag, reversed](const FileDialogAnswer& answer) {
        // The flag lets an answer through once and ends isFileDialogPending for the next click.
        if (ticket->answered) return;
        ticket->answered = true;
        takeFileAnswer(tag, reversed, answer);
    });
    return true;
}

void CPresetSystemEditor::takeFileAnswer(int32_t tag, bool endianReversed, const FileDialogAnswer& answer) {
    const FileButton* button = fileButtonOf(tag);
    // The answer can arrive after the editor has closed or lost its frame; it is then dropped.
    if (!button || !isOpen() || !frame) return;
    switch (answer.outcome) {
        case FileDialogAnswer::Outcome::cancelled: return;
        case FileDialogAnswer::Outcome::unavailable:
            // A dialog that could not be shown is reported under the title it would have had, with
            // the platform's reason.
            tellUser(endianReversed ? button->reversedTitle : button->title, answer.reason);
            return;
        case FileDialogAnswer::Outcome::chosen: break;
    }
    if (answer.path.empty()) return;
    const FileProblem problem =
        button->save ? saveFile(answer.path, button->kind) : loadFile(answer.path, button->kind, endianReversed);
    // Every load attempt, successful or not, redraws the whole frame; saves do not.
    if (!button->save) frame->invalid();
    if (problem != FileProblem::none)
        tellUser(failureCaption(*button), failureText(*button, paths_.fileName(button->kind), problem));
}

// Tries the platform's own message first, then the in-window panel when the platform showed none.
// The shell's ownerless message is used only when there is no frame.
void CPresetSystemEditor::tellUser(const std::string& caption, const std::string& text) {
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    if (window && window->showMessage(caption, text)) return;
    if (frame) {
        MessagePanel::show(frame, caption, text);
        return;
    }
    shell::showMessage(nullptr, text, caption);
}

void CPresetSystemEditor::openManual(CControl* control) {
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    // A missing file association and any other failure give different messages; the latter has an
    // empty caption.
    switch (shell::openDocument(manualPath(), window ? window->nativeHandle() : nullptr)) {
        case shell::OpenResult::opened: break;
        case shell::OpenResult::noAssociation:
            tellUser("Could not open manual file", "Make sure Acrobat Reader is installed");
            break;
        case shell::OpenResult::failed: tellUser("", "Could not open user manual"); break;
    }
    // A message shown meanwhile may have taken the button's release.
    control->setValue(0.0f);
    control->invalid();
}

}  // namespace orv
