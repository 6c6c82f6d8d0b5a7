#pragma once

#include <X11/Xlib.h>

#include <string>

namespace orv {

// The CLIPBOARD selection for one window. As owner it answers other clients' requests, which
// arrive as SelectionRequest events through the window's event handling; as reader it asks the
// owner and waits a short, bounded time for the answer.
class XClipboard {
public:
    static constexpr int kAnswerWaitMs = 500;

    XClipboard(Display* display, Window window);

    void setText(const std::string& utf8, Time time);
    // Our own text when we own the selection; empty when nobody owns it, it holds no text or the
    // owner does not answer in time.
    std::string text(Time time);

    // The window owning the selection now, None for none.
    Window owner();
    // The text we hold as owner.
    const std::string& ownedText() const { return owned_; }

    void onSelectionRequest(const XSelectionRequestEvent& request);
    void onSelectionClear(const XSelectionClearEvent& clear);

private:
    bool answer(const XSelectionRequestEvent& request, Atom property);
    std::string ask(Atom target, Time time);

    Display* display_;
    Window window_;
    Atom clipboard_;
    Atom targets_;
    Atom utf8String_;
    Atom text_;
    Atom textPlainUtf8_;
    Atom incr_;
    Atom transfer_;  // the property on our window where owners put their answer
    std::string owned_;
};

}  // namespace orv
