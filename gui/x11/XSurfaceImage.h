#pragma once

#include <X11/Xlib.h>

#include "gui/PlatformWindow.h"

namespace orv {

// Copies the pixels of `rect` (already inside the surface) to the same place of `drawable`, whose
// visual is 24-bit true colour: the surface's words are its pixels as they are.
void putSurfacePixels(Display* display, Drawable drawable, GC gc, int depth, const SurfaceView& surface,
                      const PixelRect& rect);

}  // namespace orv
