// The software renderer's pixel operations: blending, outlines, blits with source offset and
// alpha, and clipping, checked pixel by pixel on small surfaces.
#include <gtest/gtest.h>

#include "gui/draw/Surface.h"

namespace {

using orv::PixelImage;
using orv::PixelRect;
using orv::Surface;

constexpr uint32_t kBlack = 0xFF000000u;
const PixelRect kAll{-100, -100, 100, 100};

// The pixels of an 8 x 4 surface as rows of characters: '.' untouched, '#' the colour asked for.
void expectPattern(const Surface& s, uint32_t color, const std::vector<std::string>& rows) {
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width(); ++x) {
            const uint32_t want = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? color : kBlack;
            EXPECT_EQ(s.pixel(x, y), want) << "at " << x << ", " << y;
        }
}

TEST(Surface, FillsAndFramesStayInsideRectangleClipAndSurface) {
    struct Case {
        const char* name;
        PixelRect rect, clip;
        int32_t lineWidth;  // 0: fill
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"fill", {1, 1, 4, 3}, kAll, 0, {"........", ".###....", ".###....", "........"}},
        {"fill clipped", {1, 0, 8, 4}, {3, 1, 5, 9}, 0, {"........", "...##...", "...##...", "...##..."}},
        {"fill beyond the surface", {-5, -5, 20, 2}, kAll, 0, {"########", "########", "........", "........"}},
        {"frame of 1", {0, 0, 5, 4}, kAll, 1, {"#####...", "#...#...", "#...#...", "#####..."}},
        {"frame of 2", {0, 0, 6, 4}, kAll, 2, {"######..", "######..", "######..", "######.."}},
        {"frame clipped", {0, 0, 5, 4}, {2, 0, 8, 2}, 1, {"..###...", "....#...", "........", "........"}},
        {"empty rectangle", {3, 3, 3, 4}, kAll, 0, {"........", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(8, 4);
        if (c.lineWidth == 0) s.fill(c.rect, 0xFF12AB34u, c.clip);
        else s.frame(c.rect, c.lineWidth, 0xFF12AB34u, c.clip);
        expectPattern(s, 0xFF12AB34u, c.rows);
    }
}

TEST(Surface, BlendsStraightAlphaSourceOver) {
    struct Case {
        uint32_t dst, src;
        float alpha;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 1.0f, 0xFFFFFFFFu},
        {0xFF000000u, 0x80FFFFFFu, 1.0f, 0xFF808080u},
        {0xFF000000u, 0xFFFFFFFFu, 0.5f, 0xFF808080u},
        {0xFF204060u, 0x00FFFFFFu, 1.0f, 0xFF204060u},
        {0xFF000000u, 0xFF0000FFu, 0.0f, 0xFF000000u},
    };
    for (const Case& c : cases) {
        Surface s(1, 1);
        s.fill({0, 0, 1, 1}, c.dst, kAll);
        s.fill({0, 0, 1, 1}, c.src, kAll, c.alpha);
        EXPECT_EQ(s.pixel(0, 0), c.expected) << std::hex << c.dst << " under " << c.src << " at " << c.alpha;
    }
}

TEST(Surface, BlitsFromTheSourceOffsetAndOnlyWhereTheImageReaches) {
    // A 2 x 6 strip of three 2 x 2 frames: 1, 2, 3.
    PixelImage strip(2, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 2; ++x) strip.at(x, y) = 0xFF000000u | static_cast<uint32_t>(y / 2 + 1);
    Surface s(4, 4);
    s.blit(strip, 0, 2, {1, 1, 3, 3}, kAll);
    EXPECT_EQ(s.pixel(1, 1), 0xFF000002u);
    EXPECT_EQ(s.pixel(2, 2), 0xFF000002u);
    EXPECT_EQ(s.pixel(0, 0), kBlack);
    EXPECT_EQ(s.pixel(3, 3), kBlack);
    // From the last frame into a larger rectangle: the image ends after two rows.
    Surface t(4, 4);
    t.blit(strip, 0, 4, {0, 0, 4, 4}, kAll);
    EXPECT_EQ(t.pixel(1, 1), 0xFF000003u);
    EXPECT_EQ(t.pixel(1, 2), kBlack);
    EXPECT_EQ(t.pixel(2, 0), kBlack);
    // Half opacity over black, and a clip that leaves one column.
    Surface u(4, 4);
    PixelImage white(4, 4, 0xFFFFFFFFu);
    u.blit(white, 0, 0, {0, 0, 4, 4}, {2, 0, 3, 4}, 0.5f);
    EXPECT_EQ(u.pixel(2, 3), 0xFF808080u);
    EXPECT_EQ(u.pixel(1, 3), kBlack);
    EXPECT_EQ(u.pixel(3, 3), kBlack);
}

}  // namespace
