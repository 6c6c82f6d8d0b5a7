/*
 * Wraps a surface's pixel memory in an XImage header without copying it, and sends one rectangle
 * of it to a drawable with XPutImage.
 */
#include "gui/x11/XSurfaceImage.h"

#include <X11/Xutil.h>

namespace orv {

void putSurfacePixels(Display* display, Drawable drawable, GC gc, int depth, const SurfaceView& surface,
                      const PixelRect& rect) {
    // The image only describes the surface's memory.
    XImage image{};
    // The width is the stride, not the visible width, so that rows line up with bytes_per_line =
    // stride * 4.
    image.width = surface.stride;
    image.height = surface.height;
    image.format = ZPixmap;
    image.data = const_cast<char*>(reinterpret_cast<const char*>(surface.pixels));
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = surface.stride * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0x00ff00;
    image.blue_mask = 0x0000ff;
    // XInitImage fills in the image's function table; when it rejects the header, nothing is
    // drawn.
    if (!XInitImage(&image)) return;
    // Source and destination share the same corner: rect 10,20 to 110,70 copies 100 by 50 pixels
    // to 10,20.
    XPutImage(display, drawable, gc, &image, rect.left, rect.top, rect.left, rect.top,
              static_cast<unsigned>(rect.right - rect.left), static_cast<unsigned>(rect.bottom - rect.top));
}

}  // namespace orv
