// The Win32 window's modal services: the pop-up menu, the common file dialogs and the message box.
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "gui/win32/Win32Text.h"
#include "gui/win32/Win32Window.h"

namespace orv {
namespace {

// A menu shows '&' as the mark of the next letter's shortcut; "&&" is one '&'.
std::wstring menuTitle(const std::string& utf8) {
    // For example, "Save & Load" becomes "Save && Load", so the '&' is shown instead of marking a
    // shortcut.
    std::wstring title;
    for (wchar_t c : toUtf16(utf8)) {
        if (c == L'&') title += L'&';
        title += c;
    }
    return title;
}

// "Name (*.ext)", "*.ext", then the empty string that ends the list.
std::wstring filterOf(const FileDialogRequest& request) {
    // With no extension, lpstrFilter is left null.
    if (request.extension.empty()) return std::wstring();
    const std::wstring pattern = L"*." + toUtf16(request.extension);
    // Extension "png" with filterName "Images" gives "Images (*.png)\0*.png\0", and c_str's own
    // terminator adds the second zero that ends the list.
    const std::wstring name = request.filterName.empty() ? pattern : toUtf16(request.filterName) + L" (" + pattern + L")";
    std::wstring filter = name;
    filter += L'\0';
    filter += pattern;
    filter += L'\0';
    return filter;
}

constexpr size_t kPathUnits = 32768;  // the longest path Windows takes

}  // namespace

void Win32Window::popupMenu(const PopupMenuRequest& request, std::function<void(int32_t chosen)> chosen) {
    // With no window or no entries, no menu is built and the answer is -1 straight away.
    HMENU menu = hwnd_ && !request.entries.empty() ? CreatePopupMenu() : nullptr;
    if (!menu) {
        chosen(-1);
        return;
    }
    for (size_t i = 0; i < request.entries.size(); ++i) {
        UINT flags = MF_STRING;
        if (request.entries[i].checked) flags |= MF_CHECKED;
        // Each new column starts with a bar between it and the one before.
        if (request.itemsPerColumn > 0 && i > 0 && i % static_cast<size_t>(request.itemsPerColumn) == 0)
            flags |= MF_MENUBARBREAK;
        // The identifier is the entry's index plus one.
        AppendMenuW(menu, flags, i + 1, menuTitle(request.entries[i].title).c_str());
    }
    // The anchor's bottom-left corner is turned into screen coordinates so the menu opens just
    // below the anchor.
    POINT at{request.anchor.left, request.anchor.bottom};
    ClientToScreen(hwnd_, &at);
    // The flag is copied so it outlives the window if the window is destroyed while the menu's
    // modal loop runs; chosen is called only while it is still true.
    const std::shared_ptr<bool> alive = alive_;
    // The identifiers are the entries' indices plus one: 0 is the answer for no choice.
    const BOOL picked = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN |
                                                 TPM_RIGHTBUTTON,
                                       at.x, at.y, 0, hwnd_, nullptr);
    DestroyMenu(menu);
    // TrackPopupMenu returns 0 when the menu is dismissed, which becomes -1.
    if (*alive) chosen(picked > 0 ? static_cast<int32_t>(picked) - 1 : -1);
}

void Win32Window::chooseFile(const FileDialogRequest& request, std::function<void(const FileDialogAnswer&)> answered) {
    const bool save = request.mode == FileDialogRequest::Mode::save;
    const std::wstring filter = filterOf(request);
    const std::wstring folder = toUtf16(request.folder);
    const std::wstring title = toUtf16(request.title);
    const std::wstring extension = toUtf16(request.extension);
    // The one buffer carries the offered name in and the chosen path out.
    std::vector<wchar_t> path(kPathUnits, L'\0');
    if (save) {
        const std::wstring name = toUtf16(request.defaultName);
        // A name too long for the buffer is not copied, leaving the buffer empty.
        if (name.size() < kPathUnits) name.copy(path.data(), name.size());
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd_;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    // Filter indices start at 1, so this selects the single filter from filterOf.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // OFN_NOCHANGEDIR keeps the process's working folder unchanged by the dialog.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const std::shared_ptr<bool> alive = alive_;
    const BOOL ok = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // The error is read right after the call; 0 means the user cancelled.
    const DWORD failure = ok ? 0 : CommDlgExtendedError();
    // If the window went away during the dialog, no answer is given.
    if (!*alive) return;
    FileDialogAnswer answer;
    if (ok) {
        answer.outcome = FileDialogAnswer::Outcome::chosen;
        // wcsnlen keeps the length within the buffer even without a terminating zero.
        answer.path = toUtf8(path.data(), wcsnlen(path.data(), path.size()));
    } else if (failure != 0) {
        answer.outcome = FileDialogAnswer::Outcome::unavailable;
        answer.reason = "The file dialog could not be shown (error " + std::to_string(failure) + ").";
    }
    answered(answer);
}

bool Win32Window::showMessage(const std::string& caption, const std::string& text) {
    // MessageBoxW returns 0 only when the box could not be shown.
    return MessageBoxW(hwnd_, toUtf16(text).c_str(), toUtf16(caption).c_str(), MB_OK | MB_ICONINFORMATION) != 0;
}

}  // namespace orv
