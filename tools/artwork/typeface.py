"""Engraved label text, rasterised by FreeType from fonts referenced by their installed paths.

Glyphs are hinted and rendered in 8-bit grey at whole-pixel pen positions with no kerning, so the
same font files and FreeType library always give the same pixels.
"""

import functools
import os

# FreeType reads driver properties (such as the hinting interpreter) from the environment when it
# starts; the artwork must not depend on them.
os.environ.pop("FREETYPE_PROPERTIES", None)

import freetype  # noqa: E402
import numpy as np  # noqa: E402

import canvas  # noqa: E402

SANS_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
LOGO = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

LOAD_FLAGS = freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_LIGHT


@functools.lru_cache(maxsize=None)
def _face(path, size):
    face = freetype.Face(path)
    face.set_pixel_sizes(0, size)
    return face


@functools.lru_cache(maxsize=None)
def _glyph(path, size, char):
    face = _face(path, size)
    face.load_char(char, LOAD_FLAGS)
    slot = face.glyph
    bm = slot.bitmap
    mask = np.array(bm.buffer, dtype=np.uint8).reshape(bm.rows, bm.pitch)[:, : bm.width] if bm.rows else None
    advance = (slot.advance.x + 32) >> 6
    return mask, slot.bitmap_left, slot.bitmap_top, advance


def width(text, size, path=SANS_BOLD, tracking=0):
    """Advance width of the text in pixels."""
    w = sum(_glyph(path, size, c)[3] for c in text)
    return w + tracking * max(0, len(text) - 1)


def cap_height(size, path=SANS_BOLD):
    mask, left, top, adv = _glyph(path, size, "H")
    return top


def draw(ctx, text, x, baseline, size, rgb, path=SANS_BOLD, align="left", tracking=0):
    """Draws text with its baseline on row `baseline` (the row below the capitals' last row)."""
    w = width(text, size, path, tracking)
    if align == "centre":
        x = x - w // 2
    elif align == "right":
        x = x - w
    pen = int(x)
    canvas.set_colour(ctx, rgb)
    for c in text:
        mask, left, top, adv = _glyph(path, size, c)
        if mask is not None:
            ctx.mask_surface(canvas.from_mask(mask), pen + left, baseline - top)
        pen += adv + tracking
    return w
