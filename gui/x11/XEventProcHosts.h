#pragma once

#include <X11/Xlib.h>

namespace orv {

class X11Window;

// Hosts such as Ardour and Renoise read the `_XEventProc` property of the editor's window and call
// the function it holds with each event they read for that window. The function finds the window's
// object by the event's window id. The address is stored as 32-bit items, low half first: one item
// for a 32-bit process, two for a 64-bit one.
namespace XEventProcHosts {

// Writes the property on `window` and lets the function reach `target`.
void add(Display* display, Window window, X11Window& target);
void remove(Window window);
// The function the property holds.
void dispatch(XEvent* event);

}  // namespace XEventProcHosts
}  // namespace orv
