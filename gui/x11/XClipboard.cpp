/*
 * Serves and reads the CLIPBOARD selection for one window. setText stores the text and claims
 * ownership; while owned, onSelectionRequest has answer write the text, or the list of targets,
 * onto the requestor's property and then sends SelectionNotify, and onSelectionClear drops the
 * text once another client takes over. To read, text asks the owner through ask, which converts
 * into the transfer_ property on our window, waits a bounded time for SelectionNotify and reads
 * the property. UTF8_STRING is asked first and STRING, converted from Latin-1, second.
 */
#include "gui/x11/XClipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

namespace orv {
namespace {

// Each byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
std::string latin1ToUtf8(const unsigned char* bytes, unsigned long count) {
    std::string utf8;
    for (unsigned long i = 0; i < count; ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xc0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return utf8;
}

// Characters beyond Latin-1 become '?': the STRING target cannot carry them.
std::string utf8ToLatin1(const std::string& utf8) {
    std::string latin1;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // Sequence length comes from the lead byte and is cut short at the end of the string.
        size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (i + length > utf8.size()) length = utf8.size() - i;
        if (length == 1) {
            latin1 += static_cast<char>(lead);
        } else if (length == 2 && lead < 0xc4) {
            latin1 += static_cast<char>(((lead & 0x1f) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3f));
        } else {
            latin1 += '?';
        }
        i += length;
    }
    return latin1;
}

}  // namespace

XClipboard::XClipboard(Display* display, Window window)
    : display_(display),
      window_(window),
      clipboard_(XInternAtom(display, "CLIPBOARD", False)),
      targets_(XInternAtom(display, "TARGETS", False)),
      utf8String_(XInternAtom(display, "UTF8_STRING", False)),
      text_(XInternAtom(display, "TEXT", False)),
      textPlainUtf8_(XInternAtom(display, "text/plain;charset=utf-8", False)),
      incr_(XInternAtom(display, "INCR", False)),
      transfer_(XInternAtom(display, "ORV_CLIPBOARD_TRANSFER", False)) {}

void XClipboard::setText(const std::string& utf8, Time time) {
    // Stored before claiming, so any request arriving after the claim finds the text.
    owned_ = utf8;
    XSetSelectionOwner(display_, clipboard_, window_, time);
    // Owner once this returns, for every client: the server has taken the request.
    XSync(display_, False);
}

Window XClipboard::owner() { return XGetSelectionOwner(display_, clipboard_); }

std::string XClipboard::text(Time time) {
    const Window owner = this->owner();
    // Our own text is returned without a round trip through the server.
    if (owner == window_) return owned_;
    if (owner == None) return {};
    std::string text = ask(utf8String_, time);
    if (text.empty()) text = ask(XA_STRING, time);
    return text;
}

std::string XClipboard::ask(Atom target, Time time) {
    // Cleared first, so a property left by an earlier answer cannot be read as this one.
    XDeleteProperty(display_, window_, transfer_);
    XConvertSelection(display_, clipboard_, target, transfer_, window_, time);
    XFlush(display_);

    // Other events stay queued for the next pump; only the answer is taken out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    XEvent event;
    bool answered = false;
    // Checks the queue for the answer, then sleeps on the connection in slices of at most 20 ms
    // until the deadline.
    while (!(answered = XCheckTypedWindowEvent(display_, window_, SelectionNotify, &event))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count() < 20 ? left.count() : 20));
    }
    if (!answered || event.xselection.property == None) return {};

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    // Up to 4 MiB; an answer sent in pieces (INCR) counts as none.
    if (XGetWindowProperty(display_, window_, transfer_, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 8 && type != incr_) {
        if (type == XA_STRING)
            text = latin1ToUtf8(data, count);
        else
            text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return text;
}

void XClipboard::onSelectionRequest(const XSelectionRequestEvent& request) {
    // Clients from before ICCCM 2 name no property: the target's name serves.
    const Atom property = request.property == None ? request.target : request.property;
    // Requests for another selection or naming another owner are refused.
    const bool answered = request.selection == clipboard_ && request.owner == window_ && answer(request, property);

    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

bool XClipboard::answer(const XSelectionRequestEvent& request, Atom property) {
    // Lists every target this owner answers, TARGETS itself included.
    if (request.target == targets_) {
        const Atom offered[] = {targets_, utf8String_, textPlainUtf8_, text_, XA_STRING};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), sizeof offered / sizeof offered[0]);
        return true;
    }
    // Too large for one property change: we do not send in pieces.
    if (owned_.size() > static_cast<size_t>(XMaxRequestSize(display_)) * 4 - 64) return false;
    if (request.target == utf8String_ || request.target == textPlainUtf8_ || request.target == text_) {
        // A TEXT request is answered with the UTF8_STRING type.
        const Atom type = request.target == text_ ? utf8String_ : request.target;
        XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(owned_.data()), static_cast<int>(owned_.size()));
        return true;
    }
    if (request.target == XA_STRING) {
        const std::string latin1 = utf8ToLatin1(owned_);
        XChangeProperty(display_, request.requestor, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
        return true;
    }
    return false;
}

void XClipboard::onSelectionClear(const XSelectionClearEvent& clear) {
    // Another client took ownership, so the text is no longer served.
    if (clear.selection == clipboard_) owned_.clear();
}

}  // namespace orv
