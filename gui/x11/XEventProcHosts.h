#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace orv {

class X11Window;

// Our windows by id, in this process. Hosts such as Ardour and Renoise read the `_XEventProc` property of the editor's window and call
// the function it holds with each event they read for that window. The function finds the window's
// object by the event's window id. The address is stored as 32-bit items, low half first: one item
// for a 32-bit process, two for a 64-bit one.
namespace XEventProcHosts {

// Writes the property on `window` and lets the function reach `target`.
void add(Display* display, Window window, X11Window& target);
void remove(Window window);
// The function the property holds.
void dispatch(XEvent* event);
// Calls `use` with the object of our window `window` (which cannot go meanwhile); false when the
// window is none of ours.
bool withWindow(Window window, const std::function<void(X11Window&)>& use);

}  // namespace XEventProcHosts
}  // namespace orv
