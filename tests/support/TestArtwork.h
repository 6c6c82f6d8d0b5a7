// Stand-in artwork with the editor's bitmap sizes, in which every pixel tells the bitmap and the
// frame it comes from: 0xFF, then the resource number's low byte, the frame index, 0x5A. The
// meter strips, scales and fonts tell their source row instead: 0xFF, the resource number's low
// byte, then the row in 16 bits. The window background is a flat grey and the glow a
// half-transparent white.
#pragma once

#include <memory>

#include "gui/draw/ImageLibrary.h"

namespace orvtest {

constexpr uint32_t kArtworkBackground = 0xFF303030u;
constexpr uint32_t kArtworkGlow = 0x80FFFFFFu;

inline uint32_t artworkPixel(int32_t resourceId, int32_t frame) {
    return 0xFF000000u | (uint32_t(resourceId & 0xFF) << 16) | (uint32_t(frame & 0xFF) << 8) | 0x5Au;
}

inline std::shared_ptr<orv::PixelImage> artworkStrip(int32_t resourceId, int32_t width, int32_t frameHeight,
                                                     int32_t frames) {
    auto image = std::make_shared<orv::PixelImage>(width, frameHeight * frames);
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < width; ++x) image->at(x, y) = artworkPixel(resourceId, y / frameHeight);
    return image;
}

inline uint32_t artworkRowPixel(int32_t resourceId, int32_t row) {
    return 0xFF000000u | (uint32_t(resourceId & 0xFF) << 16) | uint32_t(row & 0xFFFF);
}

inline std::shared_ptr<orv::PixelImage> artworkRows(int32_t resourceId, int32_t width, int32_t height) {
    auto image = std::make_shared<orv::PixelImage>(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) image->at(x, y) = artworkRowPixel(resourceId, y);
    return image;
}

// The editor's bitmaps: id, width, frame height, frames.
inline const orv::ImageSet& editorArtwork() {
    static const orv::ImageSet set = [] {
        orv::ImageSet s;
        s.add(128, std::make_shared<orv::PixelImage>(524, 462, kArtworkBackground));
        s.add(170, std::make_shared<orv::PixelImage>(33, 19, kArtworkGlow));
        struct Strip {
            int32_t id, width, height, frames;
        };
        const Strip strips[] = {
            {139, 33, 19, 2}, {140, 33, 19, 2}, {162, 33, 19, 2}, {144, 33, 19, 3}, {160, 33, 19, 3},
            {163, 33, 19, 3}, {164, 33, 19, 3}, {165, 33, 19, 3}, {166, 33, 19, 3}, {149, 35, 35, 2},
            {161, 18, 24, 3}, {152, 50, 48, 101}, {153, 49, 47, 101}, {147, 48, 47, 101}, {148, 48, 47, 101},
            {150, 56, 55, 101}, {151, 58, 56, 101}, {141, 35, 62, 8}, {142, 33, 31, 11}, {143, 33, 31, 14},
            {145, 33, 31, 8}, {146, 90, 25, 3},
            // The preset strip.
            {989, 11, 9, 3}, {990, 17, 15, 3}, {991, 17, 15, 3}, {992, 32, 13, 3}, {993, 44, 13, 3}, {995, 30, 13, 5},
        };
        for (const Strip& strip : strips) s.add(strip.id, artworkStrip(strip.id, strip.width, strip.height, strip.frames));
        // Meter strips and scales, the gain-reduction scale and bar, both display fonts.
        const Strip rowCoded[] = {
            {129, 15, 432, 1}, {130, 15, 432, 1}, {154, 15, 432, 1}, {155, 15, 432, 1}, {131, 27, 367, 1},
            {132, 27, 367, 1}, {133, 27, 367, 1}, {134, 27, 367, 1}, {135, 27, 367, 1}, {136, 27, 367, 1},
            {167, 58, 306, 1}, {156, 15, 203, 1}, {137, 5, 1536, 1}, {138, 5, 1536, 1},
        };
        for (const Strip& strip : rowCoded) s.add(strip.id, artworkRows(strip.id, strip.width, strip.height));
        return s;
    }();
    return set;
}

}  // namespace orvtest
