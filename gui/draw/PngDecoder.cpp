/*
 * Decodes PNG bytes held in memory into a shared PixelImage of 0xAARRGGBB words, using stb_image
 * compiled here as a static, PNG-only decoder without file access. Null, empty, oversized or
 * unreadable input gives a null pointer.
 */
#include "gui/draw/PngDecoder.h"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace orv {

std::shared_ptr<const PixelImage> decodePng(const uint8_t* bytes, size_t size) {
    // stb_image takes the length as an int, so anything longer than INT_MAX cannot be passed to
    // it.
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) return nullptr;
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!rgba) return nullptr;
    auto image = std::make_shared<PixelImage>(width, height);
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        // stb_image hands back bytes in R, G, B, A order, and they are repacked as A<<24 | R<<16 |
        // G<<8 | B; for example, bytes 10, 20, 30, 255 become 0xFF0A141E.
        image->pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
    }
    stbi_image_free(rgba);
    return image;
}

}  // namespace orv
