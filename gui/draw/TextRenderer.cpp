/*
 * Rasterises printable ASCII from the embedded TrueType font with stb_truetype, once for each size
 * rounded to quarter pixels. Each size's glyph bitmaps and metrics are cached in a map whose
 * lookup and filling are serialised by a mutex. width and draw walk a UTF-8 byte string and count
 * one glyph per byte that is not a continuation byte. draw hands each glyph's coverage to
 * Surface::blendMask. When the font is missing or unreadable, the public calls return zero or draw
 * nothing.
 */
#include "gui/draw/TextRenderer.h"

#include <cmath>
#include <vector>

#include "gui/draw/EmbeddedResources.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace orv {

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
constexpr int kCharCount = kLastChar - kFirstChar + 1;

// Any byte outside 32..126, including UTF-8 lead bytes, takes the '?' slot, index 31.
int glyphIndexOf(unsigned char c) { return (c >= kFirstChar && c <= kLastChar) ? c - kFirstChar : '?' - kFirstChar; }

// Sizes are kept in quarter pixels.
int32_t sizeKey(double size) { return static_cast<int32_t>(std::lround(size * 4.0)); }

}  // namespace

struct TextRenderer::FontInfo {
    stbtt_fontinfo info;
};

// Holds one rasterised glyph per printable character at one size. Each coverage buffer is
// width×height bytes with stride width, and the offsets place its top left relative to the pen and
// the baseline.
struct TextRenderer::GlyphSet {
    struct Glyph {
        std::vector<uint8_t> coverage;
        int32_t width = 0, height = 0, xOffset = 0, yOffset = 0;
        double advance = 0.0;
    };
    Glyph glyphs[kCharCount];
    Metrics metrics;
};

// On any failure fontInfo_ stays null and available() reports false. stb_truetype keeps a pointer
// into font.data rather than a copy of it.
TextRenderer::TextRenderer() {
    const EmbeddedBytes font = embeddedFont();
    if (!font.data) return;
    auto info = std::make_unique<FontInfo>();
    if (!stbtt_InitFont(&info->info, font.data, stbtt_GetFontOffsetForIndex(font.data, 0))) return;
    fontInfo_ = std::move(info);
}

TextRenderer::~TextRenderer() = default;

// A function-local static, so it is built on the first call only, and that construction is
// thread-safe under C++11.
const TextRenderer& TextRenderer::shared() {
    static const TextRenderer renderer;
    return renderer;
}

// This dereferences fontInfo_, so callers check available() first. Sizes sharing a key share one
// set rendered at whichever size came first: 12.0 and 12.1 both map to 48. The returned reference
// stays valid after unlocking because the map owns each set through a unique_ptr and nothing here
// removes entries.
const TextRenderer::GlyphSet& TextRenderer::glyphs(double size) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::unique_ptr<GlyphSet>& set = sets_[sizeKey(size)];
    if (set) return *set;
    set = std::make_unique<GlyphSet>();
    const stbtt_fontinfo* info = &fontInfo_->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(size));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
    // The font's descent is negative in font units, so it is negated to give a positive pixel
    // distance.
    set->metrics = Metrics{ascent * scale, -descent * scale};
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        GlyphSet::Glyph& g = set->glyphs[c - kFirstChar];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, c, &advance, &bearing);
        g.advance = advance * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(info, c, scale, scale, &x0, &y0, &x1, &y1);
        g.width = x1 - x0;
        g.height = y1 - y0;
        g.xOffset = x0;
        g.yOffset = y0;
        // Blank glyphs such as the space keep their advance but get no bitmap.
        if (g.width <= 0 || g.height <= 0) continue;
        g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
        stbtt_MakeCodepointBitmap(info, g.coverage.data(), g.width, g.height, g.width, scale, scale, c);
    }
    return *set;
}

TextRenderer::Metrics TextRenderer::metrics(double size) const {
    if (!available()) return Metrics{};
    return glyphs(size).metrics;
}

// For example, "é" is the bytes C3 A9: C3 counts as one '?' and A9 is skipped.
double TextRenderer::width(const std::string& text, double size) const {
    if (!available()) return 0.0;
    const GlyphSet& set = glyphs(size);
    double w = 0.0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) w += set.glyphs[glyphIndexOf(c)].advance;  // one '?' per UTF-8 sequence
    return w;
}

void TextRenderer::draw(Surface& surface, const std::string& text, double size, int32_t x, int32_t baseline,
                        uint32_t color, const PixelRect& clip) const {
    if (!available()) return;
    const GlyphSet& set = glyphs(size);
    double pen = x;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        const GlyphSet::Glyph& g = set.glyphs[glyphIndexOf(c)];
        // The pen advances in fractional pixels and only each glyph's origin is rounded, so
        // rounding errors do not pile up along a line.
        if (!g.coverage.empty())
            surface.blendMask(g.coverage.data(), g.width, g.height, g.width,
                              static_cast<int32_t>(std::lround(pen)) + g.xOffset, baseline + g.yOffset, color, clip);
        pen += g.advance;
    }
}

}  // namespace orv
