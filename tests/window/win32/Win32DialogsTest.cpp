// The Win32 window's modal services under Wine: the real pop-up menu, common file dialogs and
// message box, each driven by a second thread as the user's hand (SendInput) while the window's
// thread sits in the modal loop.
#include "Win32Fixture.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace orvtest {
namespace {

using orv::FileDialogAnswer;
using orv::FileDialogRequest;
using orv::PopupMenuRequest;
using Outcome = FileDialogAnswer::Outcome;

constexpr DWORD kFindMs = 20000;  // Wine makes its first dialog slowly

// Waits for a visible window of this process with the class (and title, when given).
HWND waitForWindow(const wchar_t* className, const wchar_t* title) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND found = FindWindowW(className, title);
        DWORD process = 0;
        if (found) GetWindowThreadProcessId(found, &process);
        if (found && IsWindowVisible(found) && process == GetCurrentProcessId()) return found;
        if (GetTickCount() - start > kFindMs) return nullptr;
        Sleep(20);
    }
}

void press(WORD virtualKey) {
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = virtualKey;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

// Types text as a keyboard that sends characters (any script, no layout needed).
void type(const std::wstring& text) {
    for (wchar_t unit : text) {
        INPUT keys[2]{};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wScan = keys[1].ki.wScan = unit;
        keys[0].ki.dwFlags = KEYEVENTF_UNICODE;
        keys[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        Sleep(2);
    }
}

std::wstring wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

std::string narrow(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The hand: runs `act` on the window once it shows. Until the modal call returns it keeps an eye
// on it: a window still open five seconds after the input (or one that never showed in time) is
// closed as a cancel, so a lost click fails the test instead of holding it for ever.
class Hand {
public:
    template <class Act>
    Hand(const wchar_t* className, const wchar_t* title, Act act)
        : thread_([this, className, title, act] {
              HWND shown = waitForWindow(className, title);
              found_ = shown != nullptr;
              if (shown) {
                  // Shown is not yet ready: under load Wine places and fills the window a moment later.
                  Sleep(300);
                  act(shown);
              }
              const DWORD acted = GetTickCount();
              while (!returned_) {
                  Sleep(50);
                  if (GetTickCount() - acted < 5000) continue;
                  stuck_ = found_.load();
                  EndMenu();
                  if (HWND open = FindWindowW(className, title)) {
                      PostMessageW(open, WM_KEYDOWN, VK_ESCAPE, 0);
                      PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
                  }
              }
          }) {}
    ~Hand() { check(false); }
    // After the modal call returned.
    void check(bool expect = true) {
        returned_ = true;
        if (!thread_.joinable()) return;
        thread_.join();
        if (!expect) return;
        EXPECT_TRUE(found_) << "the window never showed";
        EXPECT_FALSE(stuck_) << "the window stayed open after the input";
    }

private:
    std::atomic<bool> found_{false};
    std::atomic<bool> stuck_{false};
    std::atomic<bool> returned_{false};
    std::thread thread_;
};

class Win32DialogsTest : public Win32Fixture {};

#if defined(_WIN64)
// Only the 64-bit suite drives the menu and the file dialogs: where 32-bit programs are emulated
// (qemu-user), the emulator crashes while the hand's thread works the menu of the modal loop, and
// the file dialog's loop can stall it for minutes. The code under test is the same for both.
void clickAt(int x, int y) {
    SetCursorPos(x, y);
    Sleep(50);
    INPUT buttons[2]{};
    buttons[0].type = buttons[1].type = INPUT_MOUSE;
    buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, buttons, sizeof(INPUT));
}

PopupMenuRequest programMenu() {
    PopupMenuRequest request;
    for (int i = 0; i < 27; ++i) request.entries.push_back({"Program " + std::to_string(i + 1), i == 3});
    request.entries[5].title = "Bass & Drums";
    request.itemsPerColumn = 12;
    request.anchor = {20, 30, 120, 46};
    return request;
}

struct MenuCase {
    const char* name;
    int32_t click;  // the entry clicked, or -1 for Escape
};

TEST_F(Win32DialogsTest, MenuInColumnsOfTwelveAnswersTheEntryClickedBeforeReturning) {
    const MenuCase cases[] = {{"first entry", 0}, {"third column", 25}, {"second column", 13}, {"Escape", -1}};
    open();
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> columns{0};
        std::atomic<bool> checkedRight{false};
        std::atomic<bool> ampersandShown{false};
        Hand hand(L"#32768", nullptr, [&](HWND shown) {
            HMENU menu = reinterpret_cast<HMENU>(SendMessageW(shown, MN_GETHMENU, 0, 0));
            RECT first{}, second{}, third{};
            if (GetMenuItemRect(shown, menu, 0, &first) && GetMenuItemRect(shown, menu, 12, &second) &&
                GetMenuItemRect(shown, menu, 24, &third))
                columns = 1 + (second.top == first.top && second.left > first.left) +
                          (third.top == first.top && third.left > second.left);
            checkedRight = (GetMenuState(menu, 3, MF_BYPOSITION) & MF_CHECKED) &&
                           !(GetMenuState(menu, 4, MF_BYPOSITION) & MF_CHECKED);
            wchar_t title[64]{};
            GetMenuStringW(menu, 5, title, 64, MF_BYPOSITION);
            ampersandShown = std::wstring(title) == L"Bass && Drums";
            if (c.click < 0) {
                press(VK_ESCAPE);
                return;
            }
            RECT entry{};
            GetMenuItemRect(shown, menu, static_cast<UINT>(c.click), &entry);
            clickAt((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
        });
        std::optional<int32_t> answer;
        window->popupMenu(programMenu(), [&answer](int32_t chosen) { answer = chosen; });
        ASSERT_TRUE(answer.has_value()) << "a modal menu answers before it returns";
        hand.check();
        EXPECT_EQ(*answer, c.click);
        EXPECT_EQ(columns.load(), 3);
        EXPECT_TRUE(checkedRight.load()) << "only the checked entry carries the mark";
        EXPECT_TRUE(ampersandShown.load()) << "an '&' in a title must show as itself";
    }
}

TEST_F(Win32DialogsTest, FileDialogsAnswerTheTypedOrOfferedPathInUtf8) {
    open();
    wchar_t temp[MAX_PATH]{};
    GetTempPathW(MAX_PATH, temp);
    const std::string folder = narrow(temp) + "Orv dialogs Größe";
    CreateDirectoryW(wide(folder).c_str(), nullptr);
    // 255 bytes of UTF-8.
    std::string longName;
    for (int i = 0; i < 124; ++i) longName += "é";
    longName += "abx.orv";
    ASSERT_EQ(longName.size(), 255u);
    const std::string existing = folder + "\\Bänd preset.orv";
    CloseHandle(CreateFileW(wide(existing).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

    struct DialogCase {
        const char* name;
        FileDialogRequest::Mode mode;
        const wchar_t* title;
        std::string offered;  // the default name
        std::wstring typed;
        WORD key;
        Outcome outcome;
        std::string path;
    };
    const DialogCase cases[] = {
        {"save: Enter takes the offered name in the starting folder", FileDialogRequest::Mode::save, L"Orv save test",
         longName, L"", VK_RETURN, Outcome::chosen, folder + "\\" + longName},
        {"open: a typed name of an existing file", FileDialogRequest::Mode::open, L"Orv open test", "",
         L"B\u00e4nd preset.orv", VK_RETURN, Outcome::chosen, existing},
        {"open: Escape cancels", FileDialogRequest::Mode::open, L"Orv cancel test", "", L"", VK_ESCAPE,
         Outcome::cancelled, ""},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogRequest request;
        request.mode = c.mode;
        request.title = narrow(c.title);
        request.folder = folder;
        request.filterName = "Orv Preset";
        request.extension = "orv";
        request.defaultName = c.offered;
        Hand hand(L"#32770", c.title, [&c](HWND shown) {
            SetForegroundWindow(shown);
            Sleep(100);
            type(c.typed);
            press(c.key);
        });
        std::optional<FileDialogAnswer> answer;
        window->chooseFile(request, [&answer](const FileDialogAnswer& given) { answer = given; });
        hand.check();
        ASSERT_TRUE(answer.has_value()) << "a modal dialog answers before it returns";
        EXPECT_EQ(answer->outcome, c.outcome);
        EXPECT_EQ(answer->path, c.path);
    }
    DeleteFileW(wide(existing).c_str());
    RemoveDirectoryW(wide(folder).c_str());
}
#endif

BOOL CALLBACK findMessageText(HWND control, LPARAM found) {
    wchar_t text[128]{};
    GetWindowTextW(control, text, 128);
    if (std::wstring(text) == L"The manual is not installed: Größe.") *reinterpret_cast<std::atomic<bool>*>(found) = true;
    return TRUE;
}

TEST_F(Win32DialogsTest, MessageBoxShowsCaptionAndTextAndEnterClosesIt) {
    open();
    std::atomic<bool> textShown{false};
    Hand hand(L"#32770", L"Orv Morix ü", [&textShown](HWND shown) {
        // The text is a static control of the box.
        EnumChildWindows(shown, findMessageText, reinterpret_cast<LPARAM>(&textShown));
        SetForegroundWindow(shown);
        Sleep(100);
        press(VK_RETURN);
    });
    EXPECT_TRUE(window->showMessage("Orv Morix ü", "The manual is not installed: Größe."));
    hand.check();
    EXPECT_TRUE(textShown.load());
}

}  // namespace
}  // namespace orvtest
