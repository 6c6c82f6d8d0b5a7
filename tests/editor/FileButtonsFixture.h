// The editor's window with a file chooser and message box scripted by the test: each dialog gets
// the next answer, at once (as a modal Win32 dialog) or from the window's next event pass (as a
// chooser in another process); messages are recorded and shown natively or left to the editor.
#pragma once

#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/CControl.h"
#include "support/EditorHost.h"
#include "support/ProgramStreamBytes.h"
#include "support/TempFiles.h"

namespace orvtest {

struct DialogScript {
    std::deque<orv::FileDialogAnswer> answers;  // one per dialog; an empty queue leaves it open
    bool answerLater = false;                   // from the next pumpEvents rather than at once
    bool nativeMessages = true;                 // false: the platform cannot show messages
    std::vector<orv::FileDialogRequest> requests;
    std::vector<std::pair<std::string, std::string>> messages;  // caption, text
};

class ScriptedWindow : public HeadlessWindow {
public:
    ScriptedWindow(int32_t width, int32_t height, orv::PlatformWindowListener& listener, Counters& counters,
                   DialogScript& script)
        : HeadlessWindow(width, height, listener, counters), script_(script) {}

    void chooseFile(const orv::FileDialogRequest& request,
                    std::function<void(const orv::FileDialogAnswer&)> answered) override {
        script_.requests.push_back(request);
        waiting_ = std::move(answered);
        if (!script_.answerLater) answer();
    }
    void pumpEvents() override {
        HeadlessWindow::pumpEvents();
        answer();
    }
    bool showMessage(const std::string& caption, const std::string& text) override {
        script_.messages.emplace_back(caption, text);
        return script_.nativeMessages;
    }

private:
    void answer() {
        if (!waiting_ || script_.answers.empty()) return;
        const auto answered = std::move(waiting_);
        waiting_ = nullptr;
        const orv::FileDialogAnswer next = script_.answers.front();
        script_.answers.pop_front();
        answered(next);
    }

    DialogScript& script_;
    std::function<void(const orv::FileDialogAnswer&)> waiting_;
};

inline Bytes readBytes(const TempFiles& folder, const std::string& name) {
    std::ifstream in(folder.path() / pathOf(name), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline void writeBytes(const TempFiles& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream(folder.path() / pathOf(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline orv::FileDialogAnswer chosen(const std::string& path) {
    return {orv::FileDialogAnswer::Outcome::chosen, path, {}};
}
inline orv::FileDialogAnswer cancelled() { return {orv::FileDialogAnswer::Outcome::cancelled, {}, {}}; }
inline orv::FileDialogAnswer unavailable(const std::string& reason) {
    return {orv::FileDialogAnswer::Outcome::unavailable, {}, reason};
}

class FileButtonsTest : public EditorTest {
protected:
    static constexpr int32_t kLoadBank = 1002, kSaveBank = 1003, kLoadPreset = 1004, kSavePreset = 1005,
                             kManual = 1019;

    void SetUp() override {
        EditorTest::SetUp();
        host.editor().setWindowFactory([this](void* parent, int32_t width, int32_t height,
                                              orv::PlatformWindowListener& listener) -> std::unique_ptr<orv::PlatformWindow> {
            if (!parent) return nullptr;
            return std::make_unique<ScriptedWindow>(width, height, listener, windows, script);
        });
        openWindow();
    }
    // A strip button reporting to the editor: value 1 after a left click, 0.5 after a right click.
    bool press(int32_t tag, float value = 1.0f) {
        auto* button = new orv::CControl(orv::CRect(0, 0, 10, 10), nullptr, tag);
        button->setValue(value);
        const bool used = host.editor().handleFileButton(button);
        lastValue = button->getValue();
        button->forget();
        return used;
    }
    // One button press answered at once with this path.
    void pressChoosing(int32_t tag, const std::string& path, float value = 1.0f) {
        script.answers.push_back(chosen(path));
        ASSERT_TRUE(press(tag, value));
    }
    std::string programName() { return host.text(effGetProgramName); }
    void rename(const char* name) { host.dispatch(effSetProgramName, 0, 0, const_cast<char*>(name)); }
    void selectProgram(int32_t index) { host.dispatch(effSetProgram, 0, index); }
    std::vector<float> knobValues() {
        std::vector<float> v;
        for (int32_t i = 0; i < 6; ++i) v.push_back(host.getParameter(i));
        return v;
    }
    void setKnobs(float base) {
        for (int32_t i = 0; i < 6; ++i) host.setParameter(i, base + 0.05f * static_cast<float>(i));
    }
    Bytes fileBytes(const std::string& name) { return readBytes(files, name); }
    const orv::RememberedPaths& remembered() { return host.editor().rememberedPaths(); }

    DialogScript script;
    TempFiles files;
    float lastValue = -1.0f;
};

}  // namespace orvtest
