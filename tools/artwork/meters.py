"""Bar-meter strips and scales, drawn from the meters' own level-to-pixel arithmetic.

A strip row r is shown at the top of a bar whose height is B - r (B the mode's base row), so a
level L lights strip row B - p(L). Scales are drawn from window row 38; a level's mark sits on the
window row 402 - p(L) where its bar ends.
"""

import canvas
import scaledigits
import layout
import palette

STRIP_WIDTH = 15
STRIP_HEIGHT = 432
SCALE_WIDTH = 27
SCALE_HEIGHT = 367
GR_SCALE_WIDTH = 58
GR_FRAME_HEIGHT = 153
GR_BAR_HEIGHT = 203

# Lit columns of a bar strip; the outer two stay display-coloured so bars stand apart.
SEGMENT_LEFT = 1
SEGMENT_RIGHT = STRIP_WIDTH - 1

# K scales: (resource for the input meter, for the output meter, K offset, mode).
K_SCALES = {"K-20": (131, 134, 20, 3), "K-14": (132, 135, 14, 2), "K-12": (133, 136, 12, 1)}


def strip_row(level_db, mode):
    """Strip row lit at the top of a bar showing level_db (dBFS) in a mode."""
    return layout.STRIP_BASE[mode] - layout.bar_pixels(level_db, mode)


def scale_row(level_db, mode):
    """Scale-bitmap row of the window row where a bar of level_db ends."""
    return layout.BAR_BOTTOM - layout.bar_pixels(level_db, mode) - layout.SCALE_TOP


def is_segment_gap(row):
    """The lowest row of every 1 dB segment is a gap (base rows are all multiples of 6)."""
    return row % layout.PIXELS_PER_DB == layout.PIXELS_PER_DB - 1


def peak_zone(row):
    """green up to -6 dBFS, amber up to 0 dBFS, red above."""
    if row < strip_row(0.0, 0):
        return palette.RED
    if row < strip_row(-6.0, 0):
        return palette.AMBER
    return palette.GREEN


def k_zone(row):
    """green up to the K reference, amber up to +4 dB above it, red above; the same rows in every K mode."""
    if row < strip_row(-12.0 + 4.0, 1):
        return palette.RED
    if row < strip_row(-12.0, 1):
        return palette.AMBER
    return palette.GREEN


def bar_strip(zone, lit):
    surface = canvas.new_surface(STRIP_WIDTH, STRIP_HEIGHT)
    ctx = canvas.context(surface)
    canvas.fill_rect(ctx, 0, 0, STRIP_WIDTH, STRIP_HEIGHT, palette.LIGHT_BLUE)
    for row in range(STRIP_HEIGHT):
        colour = zone(row)
        if not lit:
            colour = palette.mix(colour, palette.LIGHT_BLUE, 0.78)
        if is_segment_gap(row):
            colour = palette.mix(colour, palette.DISPLAY_FRAME, 0.28 if lit else 0.08)
        canvas.hline(ctx, SEGMENT_LEFT, SEGMENT_RIGHT, row, colour)
    return surface


def scale_labels(k_offset):
    """K-scale marks (in K dB) that carry a number: every 2 dB down to -20, then every 4 dB, and
    the bottom of the scale."""
    top = k_offset
    bottom = k_offset - 60
    marks = []
    for k in range(top, bottom, -1):
        if (k >= -20 and k % 2 == 0) or (k < -20 and k % 4 == 0):
            marks.append(k)
    return marks + [bottom]


def k_label(k):
    return "0" if k == 0 else "%+d" % k


def scale(k_offset, mode):
    surface = canvas.new_surface(SCALE_WIDTH, SCALE_HEIGHT)
    ctx = canvas.context(surface)
    canvas.fill_rect(ctx, 0, 0, SCALE_WIDTH, SCALE_HEIGHT, palette.LIGHT_BLUE)
    labelled = set(scale_labels(k_offset))
    centre = (1 + SCALE_WIDTH) / 2.0
    for k in range(k_offset, k_offset - 61, -1):
        row = scale_row(k - k_offset, mode)
        length = 3 if k in labelled else 2
        colour = palette.DISPLAY_INK if k in labelled else palette.DISPLAY_TICK
        canvas.hline(ctx, 1, 1 + length, row, colour)
        canvas.hline(ctx, SCALE_WIDTH - 1 - length, SCALE_WIDTH - 1, row, colour)
        if k in labelled:
            # The bottom mark's figures would run off the bitmap: they rise by the missing rows.
            middle = min(row, SCALE_HEIGHT - 1 - scaledigits.HEIGHT // 2)
            scaledigits.draw_centred(ctx, k_label(k), centre, middle, palette.DISPLAY_INK)
    return surface


def gr_scale_frame(pixels_per_db, label_every_db, tick_every_db):
    """One frame of the gain-reduction scale: unlit wells under both bars, marks between them."""
    surface = canvas.new_surface(GR_SCALE_WIDTH, GR_FRAME_HEIGHT)
    ctx = canvas.context(surface)
    canvas.fill_rect(ctx, 0, 0, GR_SCALE_WIDTH, GR_FRAME_HEIGHT, palette.LIGHT_BLUE)
    view_left, view_top = layout.CONTROLS["gr_meter"][:2]
    top = layout.GR_BAR_TOP - view_top
    for bar_left, bar_right in layout.GR_BARS:
        x0 = bar_left - view_left
        for row in range(layout.GR_MAX_PIXELS):
            colour = palette.UNLIT_GAP if row % layout.PIXELS_PER_DB == 1 and row > 1 else palette.UNLIT
            canvas.hline(ctx, x0 + SEGMENT_LEFT, x0 + SEGMENT_RIGHT, top + row, colour)
    inner_left = layout.GR_BARS[0][1] - view_left
    inner_right = layout.GR_BARS[1][0] - view_left
    centre = (inner_left + inner_right) / 2.0
    full_scale_db = layout.GR_MAX_PIXELS // pixels_per_db
    steps = int(round(full_scale_db / tick_every_db))
    for i in range(steps + 1):
        db = i * tick_every_db
        row = gr_mark_row(db, pixels_per_db)
        labelled = abs(db / label_every_db - round(db / label_every_db)) < 1e-9
        length = 3 if labelled else 2
        colour = palette.DISPLAY_INK if labelled else palette.DISPLAY_TICK
        canvas.hline(ctx, inner_left + 1, inner_left + 1 + length, row, colour)
        canvas.hline(ctx, inner_right - 1 - length, inner_right - 1, row, colour)
        if labelled:
            text = "0" if db == 0 else "-%d" % round(db)
            scaledigits.draw_centred(ctx, text, centre, row, palette.DISPLAY_INK)
    return surface


def gr_mark_row(reduction_db, pixels_per_db):
    """Scale-frame row of the last bar row lit for a reduction of reduction_db (>= 0) dB."""
    view_top = layout.CONTROLS["gr_meter"][1]
    if reduction_db == 0:
        return layout.GR_BAR_TOP - view_top
    g = layout.gr_pixels(-reduction_db, pixels_per_db)
    return layout.GR_BAR_TOP + g - 1 - view_top


def gr_bar():
    """Amber where the reduction starts, deepening to red at the full 145 pixels."""
    surface = canvas.new_surface(STRIP_WIDTH, GR_BAR_HEIGHT)
    ctx = canvas.context(surface)
    canvas.fill_rect(ctx, 0, 0, STRIP_WIDTH, GR_BAR_HEIGHT, palette.LIGHT_BLUE)
    for row in range(GR_BAR_HEIGHT):
        t = min(1.0, row / float(layout.GR_MAX_PIXELS - 1))
        colour = palette.mix(palette.AMBER, palette.RED, t)
        if row % layout.PIXELS_PER_DB == 1 and row > 1:
            colour = palette.mix(colour, palette.DISPLAY_FRAME, 0.28)
        canvas.hline(ctx, SEGMENT_LEFT, SEGMENT_RIGHT, row, colour)
    return surface


def resources():
    out = {
        129: ("k-unlit", bar_strip(k_zone, lit=False)),
        130: ("peak-lit", bar_strip(peak_zone, lit=True)),
        154: ("k-lit", bar_strip(k_zone, lit=True)),
        155: ("peak-unlit", bar_strip(peak_zone, lit=False)),
        156: ("gr-bar", gr_bar()),
        167: ("gr-scale", canvas.strip([gr_scale_frame(6, 3, 1), gr_scale_frame(12, 1, 0.5)])),
    }
    for name, (in_res, out_res, k_offset, mode) in K_SCALES.items():
        surface = scale(k_offset, mode)
        tag = name.lower()
        out[in_res] = ("in-scale-" + tag, surface)
        out[out_res] = ("out-scale-" + tag, surface)
    return out
