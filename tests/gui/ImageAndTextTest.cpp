// Images from PNG bytes and bitmaps by resource number; text in the built-in font.
#include <gtest/gtest.h>

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/draw/EmbeddedResources.h"
#include "gui/draw/PngDecoder.h"

namespace {

// Encodes 4-channel RGBA rows (stride width * 4) as PNG bytes. stb passes each chunk to the
// callback, which appends it to `out`.
std::vector<uint8_t> pngOf(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

// Pixels come out in row order with straight alpha: (0, 255, 0, 128) becomes 0x8000FF00 with the
// green not scaled down, and fully transparent blue still reads 0x000000FF.
TEST(PngDecoder, GivesStraightAlphaPixelsAsArgbWords) {
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                       1, 2, 3, 4,     10, 20, 30, 255, 200, 100, 50, 255};
    const std::vector<uint8_t> png = pngOf(rgba, 3, 2);
    auto image = orv::decodePng(png.data(), png.size());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    const uint32_t expected[] = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x04010203u, 0xFF0A141Eu, 0xFFC86432u};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(image->pixels[i], expected[i]) << i;
}

// The PNG is cut at half its size, and a null pointer comes with a nonzero size; like the zero
// size and the text, each must give null.
TEST(PngDecoder, RejectsWhatIsNotAWholePng) {
    const std::vector<uint8_t> png = pngOf(std::vector<uint8_t>(16 * 16 * 4, 7), 16, 16);
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(orv::decodePng(garbage.data(), garbage.size()), nullptr);
    EXPECT_EQ(orv::decodePng(png.data(), png.size() / 2), nullptr);
    EXPECT_EQ(orv::decodePng(nullptr, 100), nullptr);
    EXPECT_EQ(orv::decodePng(png.data(), 0), nullptr);
}

// Resource 9999 is looked up in an empty ImageSet. The 4 x 4 surface starts black (0xFF000000) and
// must still be black after the draw.
TEST(CBitmap, AMissingResourceIsAnEmptyBitmapThatDrawsNothing) {
    orv::ImageSet none;
    auto* bitmap = new orv::CBitmap(9999, none);
    EXPECT_FALSE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 0);
    orv::Surface surface(4, 4);
    orv::CDrawContext context(surface);
    bitmap->draw(&context, orv::CRect(0, 0, 4, 4));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(surface.pixel(x, y), 0xFF000000u);
    bitmap->forget();
}

// The ink check treats any non-black pixel outside the 10..110 x 10..28 box as a failure.
TEST(Text, TheBuiltInFontDrawsInsideItsRectangleOnly) {
    ASSERT_NE(orv::embeddedFont().data, nullptr) << "the build embeds the text font";
    orv::Surface surface(120, 40);
    orv::CDrawContext context(surface);
    auto* font = new orv::CFontDesc("Arial", 10);
    context.setFont(font);
    font->forget();
    context.setFontColor(orv::CColor{255, 255, 255, 255});
    const orv::CRect box(10, 10, 110, 28);
    EXPECT_GT(context.getStringWidth("+0.00dB"), context.getStringWidth("0dB"));
    context.drawString("+0.00dB", box, orv::kCenterText);
    int inked = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            const bool ink = surface.pixel(x, y) != 0xFF000000u;
            if (!box.pointInside(orv::CPoint(x, y))) {
                EXPECT_FALSE(ink) << x << ", " << y;
            }
            inked += ink;
        }
    EXPECT_GT(inked, 40);
    // Centred: about as much ink left of the middle as right of it.
    int left = 0, right = 0;
    // x = 60 is the middle of the box's span 10..110. Each half's ink may differ by up to a
    // quarter of all the ink.
    for (int32_t y = 10; y < 28; ++y)
        for (int32_t x = 10; x < 110; ++x) (x < 60 ? left : right) += surface.pixel(x, y) != 0xFF000000u;
    EXPECT_NEAR(left, right, inked / 4);
}

}  // namespace
