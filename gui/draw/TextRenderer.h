#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "gui/draw/Surface.h"

namespace orv {

// Text in the one built-in TrueType font, rasterised once per size and kept. Characters outside
// printable ASCII draw as '?'.
class TextRenderer {
public:
    struct Metrics {
        double ascent = 0.0;   // above the baseline, pixels
        double descent = 0.0;  // below it, pixels (positive)
    };

    static const TextRenderer& shared();

    bool available() const { return fontInfo_ != nullptr; }
    Metrics metrics(double size) const;
    // Advance width of the text in pixels.
    double width(const std::string& text, double size) const;
    // Draws the text with its baseline at y, starting at x.
    void draw(Surface& surface, const std::string& text, double size, int32_t x, int32_t baseline, uint32_t color,
              const PixelRect& clip) const;

    ~TextRenderer();

private:
    struct GlyphSet;
    TextRenderer();
    const GlyphSet& glyphs(double size) const;

    struct FontInfo;
    std::unique_ptr<FontInfo> fontInfo_;
    mutable std::mutex mutex_;
    mutable std::map<int32_t, std::unique_ptr<GlyphSet>> sets_;
};

}  // namespace orv
