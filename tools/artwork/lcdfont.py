"""The display font: 192 cells of 5 x 8 pixels, the 96 printable characters normal, then inverted."""

import canvas
import palette
from lcdglyphs import CELL_HEIGHT, CELL_WIDTH, GLYPHS, glyph_rows

FIRST_CODE = 32
CHARACTERS = [chr(c) for c in range(FIRST_CODE, FIRST_CODE + 96)]
ADVANCE = CELL_WIDTH + 1

# (normal ink, normal paper, inverted ink, inverted paper) of the two resources.
GREY_SET = (palette.DARK_GREY, palette.LIGHT_BLUE, palette.LIGHT_BLUE, palette.DARK_GREY)
RED_SET = (palette.RED, palette.LIGHT_BLUE, palette.LIGHT_BLUE, palette.RED)


def draw_glyph(ctx, char, x, top, ink, paper=None):
    """One cell with its top-left pixel at (x, top); paper None leaves the ground untouched."""
    if paper is not None:
        canvas.fill_rect(ctx, x, top, CELL_WIDTH, CELL_HEIGHT, paper)
    for r, row in enumerate(glyph_rows(char)):
        for c, ink_here in enumerate(row):
            if ink_here:
                canvas.fill_rect(ctx, x + c, top + r, 1, 1, ink)


def text_width(text):
    return ADVANCE * len(text) - 1 if text else 0


def draw_text(ctx, text, x, baseline, ink, paper=None):
    """Prints like the editor's text printer: cell bottom row at `baseline`, 6 pixels a character."""
    for i, char in enumerate(text):
        draw_glyph(ctx, char, x + i * ADVANCE, baseline - (CELL_HEIGHT - 1), ink, paper)


def draw_centred(ctx, text, centre_x, baseline, ink, paper=None):
    draw_text(ctx, text, int(centre_x - text_width(text) / 2.0 + 0.5), baseline, ink, paper)


def font_strip(colours):
    ink, paper, inv_ink, inv_paper = colours
    surface = canvas.new_surface(CELL_WIDTH, CELL_HEIGHT * 2 * len(CHARACTERS))
    ctx = canvas.context(surface)
    for inverted, (fg, bg) in enumerate(((ink, paper), (inv_ink, inv_paper))):
        for i, char in enumerate(CHARACTERS):
            cell = inverted * len(CHARACTERS) + i
            draw_glyph(ctx, char, 0, cell * CELL_HEIGHT, fg, bg)
    return surface


def resources():
    return {
        137: ("font-grey", font_strip(GREY_SET)),
        138: ("font-red", font_strip(RED_SET)),
    }
