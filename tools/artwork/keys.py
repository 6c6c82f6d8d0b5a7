"""The one key shape every button uses, in its looks: off, lit, greyed (lit but inactive), stored."""

import canvas
import palette
import lcdfont

# Rows of a capital or a figure in the display font.
GLYPH_ROWS = 7

# look: (face, legend)
LOOKS = {
    "off": (palette.KEY_FACE, palette.KEY_TEXT),
    "lit": (palette.LIGHT_BLUE, palette.DARK_GREY),
    "greyed": (palette.mix(palette.LIGHT_BLUE, palette.KEY_FACE, 0.62), palette.mix(palette.DARK_GREY, palette.KEY_FACE, 0.25)),
    "stored": (palette.DARK_GREY, palette.LIGHT_BLUE),
    "hover": (palette.KEY_FACE_HI, palette.LIGHT_BLUE),
    "pressed": (palette.LIGHT_BLUE, palette.DARK_GREY),
}

STORED_LEGEND = "SAVED"


def draw_key(ctx, x, y, w, h, look):
    """Draws the key and returns its legend colour."""
    face, legend = LOOKS[look]
    canvas.key(ctx, x, y, w, h, face, palette.KEY_EDGE)
    if look in ("off", "hover"):
        canvas.hline(ctx, x + 2, x + w - 2, y + 1, palette.mix(face, (255, 255, 255), 0.12))
    return legend


def legend(ctx, text, x, y, w, h, rgb):
    """Text in the display font, centred in the key area."""
    ink_top = y + (h - GLYPH_ROWS) // 2
    lcdfont.draw_centred(ctx, text, x + w / 2.0, ink_top + GLYPH_ROWS, rgb)


def labelled_key(ground, look, text):
    """A key filling the ground's whole area with a centred legend."""
    def paint(ctx, w, h):
        colour = draw_key(ctx, 0, 0, w, h, look)
        if text:
            legend(ctx, text, 0, 0, w, h, colour)
    return canvas.over_ground(ground, paint)


def glow(w, h):
    """Hover glow: a light-blue rim on the key's edge and a pale ring inside it, seen on dark and
    lit faces alike."""
    surface = canvas.new_surface(w, h, alpha=True)
    ctx = canvas.context(surface)
    canvas.fill_rect(ctx, 1, 0, w - 2, 1, palette.LIGHT_BLUE)
    canvas.fill_rect(ctx, 1, h - 1, w - 2, 1, palette.LIGHT_BLUE)
    canvas.fill_rect(ctx, 0, 1, 1, h - 2, palette.LIGHT_BLUE)
    canvas.fill_rect(ctx, w - 1, 1, 1, h - 2, palette.LIGHT_BLUE)
    canvas.frame_rect(ctx, 1, 1, w - 2, h - 2, (255, 255, 255), alpha=0.55)
    return surface


def triangle(ctx, cx, top, width, up, rgb):
    """A flat arrow head of the given base width (odd), pointing up or down, with its first row at top."""
    rows = (width + 1) // 2
    for i in range(rows):
        half = i if up else rows - 1 - i
        canvas.hline(ctx, cx - half, cx + half + 1, top + i, rgb)


def side_triangle(ctx, left, cy, height, pointing_left, rgb):
    """A flat arrow head of the given height (odd) pointing left or right, first column at left."""
    cols = (height + 1) // 2
    for i in range(cols):
        half = i if pointing_left else cols - 1 - i
        canvas.vline(ctx, left + i, cy - half, cy + half + 1, rgb)
