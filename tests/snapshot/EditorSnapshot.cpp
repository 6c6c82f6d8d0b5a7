// Renders the editor window headless with the built-in artwork and writes it as a PNG, for a look
// at the layout without a display: editor_snapshot out.png [index=value ...] [hover=x,y]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "support/EditorHost.h"

// Opens the effect through directEntry with headless windows and the test clock, applies the
// parameters given on the command line before the editor opens, then turns the window's screen
// image into RGBA rows for the PNG.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png [index=value ...] [hover=x,y]\n", argv[0]);
        return 2;
    }
    orvtest::HeadlessWindow::Counters windows;
    orvtest::EditorHost host;
    if (!host.open(&orvtest::directEntry)) return 1;
    host.editor().setWindowFactory(orvtest::headlessWindows(windows));
    host.editor().setTickSource(&orvtest::readTestTicks);
    int hoverX = -1, hoverY = -1;
    for (int i = 2; i < argc; ++i) {
        int index = 0;
        float value = 0.0f;
        // The hover form is tried first; an argument that matches neither form is ignored, and a
        // later hover replaces an earlier one.
        if (std::sscanf(argv[i], "hover=%d,%d", &hoverX, &hoverY) == 2) continue;
        if (std::sscanf(argv[i], "%d=%f", &index, &value) == 2) host.setParameter(index, value);
    }
    // openEditor must return 1, and the factory must have made a window; otherwise the program
    // exits with 1.
    if (host.openEditor() != 1 || !windows.last) return 1;
    if (hoverX >= 0) windows.last->move(hoverX, hoverY);
    // idle moves the test clock on by the throttle's interval, so this call draws the window.
    host.idle();
    const orv::PixelImage& screen = windows.last->screen;
    std::vector<uint8_t> rgba(screen.pixels.size() * 4);
    for (size_t i = 0; i < screen.pixels.size(); ++i) {
        const uint32_t p = screen.pixels[i];
        // Bits 16–23, 8–15 and 0–7 become R, G and B, and alpha is set to 255 whatever the top
        // byte holds; for example, 0xFF336699 becomes 0x33, 0x66, 0x99, 255.
        rgba[4 * i] = uint8_t(p >> 16), rgba[4 * i + 1] = uint8_t(p >> 8), rgba[4 * i + 2] = uint8_t(p);
        rgba[4 * i + 3] = 255;
    }
    // The row stride is width·4 bytes. stbi_write_png returns 0 on failure, which becomes exit
    // status 1 once the editor is closed.
    const int ok = stbi_write_png(argv[1], screen.width, screen.height, 4, rgba.data(), screen.width * 4);
    host.closeEditor();
    return ok ? 0 : 1;
}
