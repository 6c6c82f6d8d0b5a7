// The loaded DLL's editor in a real HWND under Wine, as a Windows host opens it: effEditOpen with
// the host's window, the host's message loop and effEditIdle, the user's mouse through SendInput,
// the user's keys through the X server that Wine's windows live on, and the pixels read back and
// compared with the editor drawn headless.
#include "Win32Fixture.h"

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "EditorLayoutPoints.h"
#include "HeadlessReference.h"
#include "HostIdleLoop.h"
#include "support/VstHost.h"

namespace orvtest {
namespace {

class EditorWindowWin32Test : public Win32Fixture {
protected:
    void SetUp() override {
        Win32Fixture::SetUp();
        ASSERT_TRUE(plugin.open());
    }
    void TearDown() override {
        plugin.close();
        Win32Fixture::TearDown();
    }

    void openEditor() {
        ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0, parent), 1);
        editorWindow = GetWindow(parent, GW_CHILD);
        ASSERT_NE(editorWindow, nullptr);
        idleFor(150);
    }

    // The host's message loop and idle calls.
    void idleOnce() {
        pump();
        plugin.dispatch(effEditIdle);
        Sleep(5);
    }
    void idleFor(int milliseconds) { orvtest::idleFor([this] { idleOnce(); }, milliseconds); }
    template <class Done>
    bool idleUntil(Done done) {
        return orvtest::idleUntil([this] { idleOnce(); }, done);
    }
    size_t automations(int32_t parameter) { return automationsOf(plugin, parameter); }

    // Keys pressed on the X server's keyboard (xdotool's names, e.g. "minus 6 Return"): the X
    // server gives them to Wine's focused window, and Wine turns them into the window's
    // WM_KEYDOWN and WM_CHAR, as for a user at the keyboard. Wine starts the Unix program like
    // any other but gives no handle to wait on: the file of ours goes once the keys went out.
    // False when xdotool could not be started or failed.
    bool typeThroughX(const std::string& keys) {
        wchar_t folder[MAX_PATH] = {};
        wchar_t marker[MAX_PATH] = {};
        if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"key", 0, marker)) return false;
        using UnixName = char*(CDECL*)(const wchar_t*);
        const auto unixName = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        char* markerOnUnix = unixName ? unixName(marker) : nullptr;
        if (!markerOnUnix) {
            DeleteFileW(marker);
            return false;
        }
        const std::string script = "xdotool key --delay 40 " + keys + " && rm -f '" + markerOnUnix + "'";
        HeapFree(GetProcessHeap(), 0, markerOnUnix);
        std::string commandLine = "Z:\\bin\\sh -c \"" + script + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &started)) {
            DeleteFileW(marker);
            return false;
        }
        if (started.hThread) CloseHandle(started.hThread);
        if (started.hProcess) CloseHandle(started.hProcess);
        const bool typed = idleUntil([&] { return GetFileAttributesW(marker) == INVALID_FILE_ATTRIBUTES; });
        DeleteFileW(marker);
        // The last keys may still be on their way from the X server.
        idleFor(100);
        return typed;
    }

    std::vector<uint32_t> shown() { return capture(editorWindow, kEditorWidth, kEditorHeight); }
    // The part of the window in (left, top, right, bottom), row by row.
    std::vector<uint32_t> shownIn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        const auto all = shown();
        std::vector<uint32_t> part;
        if (all.empty()) return part;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) part.push_back(all[static_cast<size_t>(y * kEditorWidth + x)]);
        return part;
    }

    unsigned childCount() {
        unsigned n = 0;
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
        return n;
    }

    TestHost plugin;
    HWND editorWindow = nullptr;
};

TEST_F(EditorWindowWin32Test, ShowsWhatTheHeadlessEditorDraws) {
    openEditor();
    RECT client{};
    GetClientRect(editorWindow, &client);
    EXPECT_EQ(client.right, kEditorWidth);
    EXPECT_EQ(client.bottom, kEditorHeight);
    expectShowsHeadlessEditor(capture(editorWindow, kEditorWidth, kEditorHeight), kEditorWidth, kEditorHeight);
}

TEST_F(EditorWindowWin32Test, ClickOnAButtonAndADragOnAKnobChangeTheirParameters) {
    openEditor();
    const float power = plugin.getParameter(kPowerButton.parameter);
    click(kPowerButton.x, kPowerButton.y);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kPowerButton.parameter) != power; }));
    EXPECT_GE(automations(kPowerButton.parameter), 1u);

    const float drive = plugin.getParameter(kDriveKnob.parameter);
    movePointer(kDriveKnob.x, kDriveKnob.y);
    Sleep(600);  // no double click with the button's click
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    idleFor(60);
    for (int step = 1; step <= 6; ++step) {
        movePointer(kDriveKnob.x, kDriveKnob.y - 8 * step);
        idleFor(20);
    }
    mouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kDriveKnob.parameter) > drive; }));
    EXPECT_GE(automations(kDriveKnob.parameter), 1u);
}

// What a user types into the "Output" field (-12..0 dB over 0..1) and where the parameter ends:
// Enter, Tab and Shift+Tab take the text, Escape leaves the value as it was.
struct TypedIntoField {
    const char* keys;  // xdotool's names
    float value;
    bool taken;
};
constexpr float kOutputBefore = 0.25f;
constexpr TypedIntoField kTypedIntoOutput[] = {
    {"minus 1 Escape", kOutputBefore, false},
    {"minus 6 Return", kOutputMinusSix, true},
    {"minus 3 Tab", 0.75f, true},
    {"minus 1 shift+Tab", 11.0f / 12.0f, true},
};

TEST_F(EditorWindowWin32Test, TypingIntoAValueFieldSetsItsParameterAndEscapeLeavesIt) {
    openEditor();
    auto outputField = [&] {
        return shownIn(kOutputFieldLeft, kOutputFieldTop, kOutputFieldRight, kOutputFieldBottom);
    };
    for (const TypedIntoField& typed : kTypedIntoOutput) {
        SCOPED_TRACE(typed.keys);
        plugin.setParameter(kOutputField.parameter, kOutputBefore);
        idleFor(100);
        const auto untouched = outputField();
        const size_t automated = automations(kOutputField.parameter);
        Sleep(600);  // no double click with the click before
        click(kOutputField.x, kOutputField.y);
        ASSERT_TRUE(idleUntil([&] { return outputField() != untouched; })) << "no text entry opened on the field";
        ASSERT_TRUE(typeThroughX(typed.keys)) << "xdotool did not run";
        if (typed.taken) {
            ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kOutputField.parameter) != kOutputBefore; }));
            EXPECT_GT(automations(kOutputField.parameter), automated);
        } else {
            EXPECT_TRUE(idleUntil([&] { return outputField() == untouched; })) << "the entry stayed open";
            EXPECT_EQ(automations(kOutputField.parameter), automated);
        }
        EXPECT_FLOAT_EQ(plugin.getParameter(kOutputField.parameter), typed.value);
    }
}

TEST_F(EditorWindowWin32Test, AClickOnASelectorStepsItsParameter) {
    openEditor();
    plugin.setParameter(kCalibrateUp.parameter, 0.125f);  // "off"
    idleFor(100);
    click(kCalibrateUp.x, kCalibrateUp.y);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kCalibrateUp.parameter) != 0.125f; }));
    EXPECT_FLOAT_EQ(plugin.getParameter(kCalibrateUp.parameter), kCalibrateFirstStep);
    EXPECT_GE(automations(kCalibrateUp.parameter), 1u);
}

TEST_F(EditorWindowWin32Test, TheInfoPanelOpensOnTheLogoAndTheNextClickOnlyClosesIt) {
    openEditor();
    const auto closed = shown();
    click(kLogo.x, kLogo.y);
    ASSERT_TRUE(idleUntil([&] { return shown() != closed; })) << "no info panel";

    const float power = plugin.getParameter(kPowerButton.parameter);
    click(kPowerButton.x, kPowerButton.y);
    EXPECT_TRUE(idleUntil([&] { return shown() == closed; })) << "the info panel stayed";
    idleFor(100);
    EXPECT_EQ(plugin.getParameter(kPowerButton.parameter), power);
    EXPECT_EQ(automations(kPowerButton.parameter), 0u);
}

// The host's audio thread feeds the effect while its window thread idles the editor: the input
// meter rises with a tone and falls again in the silence after it.
TEST_F(EditorWindowWin32Test, TheMetersMoveWhileAudioRuns) {
    openEditor();
    auto inputMeter = [&] { return shownIn(kInputMeterLeft, kInputMeterTop, kInputMeterRight, kInputMeterBottom); };
    const auto silent = inputMeter();
    ASSERT_FALSE(silent.empty());

    std::atomic<bool> loud{true}, running{true};
    std::thread audio([&] {
        std::vector<float> tone(512), silence(512, 0.0f), outL, outR;
        for (size_t n = 0; n < tone.size(); ++n)
            tone[n] = 0.5f * static_cast<float>(std::sin(0.1 * static_cast<double>(n)));
        while (running) {
            const auto& block = loud ? tone : silence;
            plugin.process(block, block, outL, outR);
            Sleep(10);  // about a block's length at 44.1 kHz, as a host's buffer comes
        }
    });
    // How much of the meter shows something other than silence.
    auto lit = [&] {
        const auto now = inputMeter();
        size_t n = 0;
        for (size_t i = 0; i < now.size() && i < silent.size(); ++i) n += now[i] != silent[i];
        return n;
    };
    const bool rose = idleUntil([&] { return lit() > 0; });
    idleFor(300);  // the bar settles on the tone's level
    const size_t risen = lit();
    loud = false;
    const bool fell = rose && idleUntil([&] { return lit() < risen; });
    running = false;
    audio.join();
    EXPECT_TRUE(rose) << "the meter stayed still with a tone playing";
    EXPECT_TRUE(fell) << "the meter stayed up in the silence";
}

// The strip's rocker steps the program; the name field and the host's program name follow.
TEST_F(EditorWindowWin32Test, TheRockersHalvesStepTheProgramAndTheNameFollows) {
    openEditor();
    auto programName = [&](int32_t index) {
        char text[64] = {};
        plugin.dispatch(effGetProgramNameIndexed, index, 0, text);
        return std::string(text);
    };
    auto current = [&] { return plugin.text(effGetProgramName); };
    auto nameField = [&] { return shownIn(kNameFieldLeft, kNameFieldTop, kNameFieldRight, kNameFieldBottom); };
    ASSERT_EQ(current(), programName(0));
    ASSERT_NE(programName(1), programName(0));
    const std::vector<uint32_t> first = nameField();
    click(kRockerRight.x, kRockerRight.y);
    ASSERT_TRUE(idleUntil([&] { return current() == programName(1); }));
    ASSERT_TRUE(idleUntil([&] { return nameField() != first; })) << "the name field shows the new name";
    Sleep(600);  // two clicks, not a double click
    click(kRockerLeft.x, kRockerLeft.y);
    ASSERT_TRUE(idleUntil([&] { return current() == programName(0); }));
    ASSERT_TRUE(idleUntil([&] { return nameField() == first; })) << "back at the first program's name";
}

TEST_F(EditorWindowWin32Test, BadParentsFailTheOpenAndClosingLeavesNoWindow) {
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(0x7ff0))), 0);
    EXPECT_EQ(childCount(), 0u);
    openEditor();
    plugin.dispatch(effEditClose);
    pump();
    EXPECT_EQ(childCount(), 0u);
    openEditor();
    plugin.close();  // the effect closed with its window open
    pump();
    EXPECT_EQ(childCount(), 0u);
}

}  // namespace
}  // namespace orvtest
