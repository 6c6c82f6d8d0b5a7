#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// Bytes built into the library (a generated table): the numbered images and the text font.
struct EmbeddedBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The PNG image numbered `resourceId`; empty when the library carries none.
EmbeddedBytes embeddedImage(int32_t resourceId);
// The TrueType font of all text; empty when the build found none.
EmbeddedBytes embeddedFont();

}  // namespace orv
