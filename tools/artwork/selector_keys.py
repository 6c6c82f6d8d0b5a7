"""Up/down selectors (bits, noise shaping, calibration) and the two-part meter mode key.

A selector is one key: an up arrow over the upper click zone, a small display with the choice in
the display font, a down arrow over the lower zone. The last frame of each strip holds the hover
overlays, transparent except where they light an arrow or bracket the display.
"""

import canvas
import keys
import layout
import lcdfont
import palette

ARROW_WIDTH = 7

# display look: (paper, ink)
DISPLAY_LOOKS = {
    "lit": (palette.LIGHT_BLUE, palette.DARK_GREY),
    "greyed": (palette.mix(palette.LIGHT_BLUE, palette.KEY_FACE, 0.62), palette.mix(palette.DARK_GREY, palette.KEY_FACE, 0.3)),
    "alert": (palette.LIGHT_BLUE, palette.RED),
    "alert-bright": (palette.RED, palette.LIGHT_BLUE),
}

BITS = ["8", "12", "16", "20", "24"]
SHAPES = ["off", "A", "B", "C", "D", "E", "F"]
CALIBRATE = ["off", "L", "R", "L+R"]
SCALES = ["K-12", "K-14", "K-20"]


class SelectorGeometry:
    """Rows of one selector key: arrows over the click zones, the display between them."""

    def __init__(self, width, top, height, up_arrow_top, display_top, down_arrow_top):
        self.width = width
        self.top = top
        self.height = height
        self.up_arrow_top = up_arrow_top
        self.display = (3, display_top, width - 6, 11)
        self.down_arrow_top = down_arrow_top

    @property
    def centre(self):
        return self.width // 2


SELECTOR = SelectorGeometry(33, 0, 31, up_arrow_top=3, display_top=10, down_arrow_top=24)
MODE_K = SelectorGeometry(35, 29, 33, up_arrow_top=33, display_top=39, down_arrow_top=53)


def draw_display(ctx, geometry, text, look):
    x, y, w, h = geometry.display
    paper, ink = DISPLAY_LOOKS[look]
    canvas.fill_rect(ctx, x, y, w, h, palette.KEY_EDGE)
    canvas.fill_rect(ctx, x + 1, y + 1, w - 2, h - 2, paper)
    lcdfont.draw_centred(ctx, text, x + w / 2.0, y + h - 2, ink)


def draw_selector(ctx, geometry, text, key_look, display_look):
    arrow = keys.draw_key(ctx, 0, geometry.top, geometry.width, geometry.height, key_look)
    if key_look == "lit":
        arrow = palette.DARK_GREY
    keys.triangle(ctx, geometry.centre, geometry.up_arrow_top, ARROW_WIDTH, True, arrow)
    keys.triangle(ctx, geometry.centre, geometry.down_arrow_top, ARROW_WIDTH, False, arrow)
    draw_display(ctx, geometry, text, display_look)


def draw_overlay(ctx, geometry):
    keys.triangle(ctx, geometry.centre, geometry.up_arrow_top, ARROW_WIDTH, True, palette.LIGHT_BLUE)
    keys.triangle(ctx, geometry.centre, geometry.down_arrow_top, ARROW_WIDTH, False, palette.LIGHT_BLUE)
    x, y, w, h = geometry.display
    for column in (x - 1, x, x + w - 1, x + w):
        canvas.vline(ctx, column, y + 1, y + h - 1, palette.LIGHT_BLUE)


def frame(ground, draw):
    return canvas.over_ground(ground, lambda ctx, w, h: draw(ctx), alpha=True)


def overlay_frame(ground, draw):
    surface = canvas.new_surface(ground.get_width(), ground.get_height(), alpha=True)
    draw(canvas.context(surface))
    return surface


def selector_strip(ground, states):
    """states: (text, display look) per frame; the overlay frame is appended."""
    frames = [frame(ground, lambda ctx, t=text, d=look: draw_selector(ctx, SELECTOR, t, "off", d)) for text, look in states]
    frames.append(overlay_frame(ground, lambda ctx: draw_overlay(ctx, SELECTOR)))
    return canvas.strip(frames, alpha=True)


def bits(background):
    ground = canvas.crop(background, layout.CONTROLS["bits"])
    states = [(b, "greyed") for b in BITS] + [(b, "lit") for b in BITS]
    return selector_strip(ground, states)


def noise_shape(background):
    ground = canvas.crop(background, layout.CONTROLS["noise_shape"])
    states = [("off", "greyed")] + [(s, "greyed") for s in SHAPES[1:]] + [(s, "lit") for s in SHAPES[1:]]
    return selector_strip(ground, states)


def calibrate(background):
    ground = canvas.crop(background, layout.CONTROLS["calibrate"])
    states = [("off", "greyed")] + [(c, "alert") for c in CALIBRATE[1:]] + [(c, "alert-bright") for c in CALIBRATE[1:]]
    return selector_strip(ground, states)


def draw_mode(ctx, peak_lit, scale, stored):
    w = MODE_K.width
    if stored:
        colour = keys.draw_key(ctx, 0, 0, w, 19, "stored")
        keys.legend(ctx, keys.STORED_LEGEND, 0, 0, w, 19, colour)
        keys.draw_key(ctx, 0, MODE_K.top, w, MODE_K.height, "stored")
        draw_display(ctx, MODE_K, "OK", "lit")
        return
    colour = keys.draw_key(ctx, 0, 0, w, 19, "lit" if peak_lit else "off")
    keys.legend(ctx, "PEAK", 0, 0, w, 19, colour)
    draw_selector(ctx, MODE_K, SCALES[scale], "off", "greyed" if peak_lit else "lit")


def draw_mode_overlay(ctx):
    glow = keys.glow(MODE_K.width, 19)
    canvas.paste(ctx, glow, 0, 0)
    draw_overlay(ctx, MODE_K)


def mode(background):
    ground = canvas.crop(background, layout.CONTROLS["mode"])
    frames = []
    for meter_type in range(2):
        for scale in range(3):
            frames.append(frame(ground, lambda ctx, p=(meter_type == 0), s=scale: draw_mode(ctx, p, s, False)))
    frames.append(frame(ground, lambda ctx: draw_mode(ctx, False, 0, True)))
    frames.append(overlay_frame(ground, draw_mode_overlay))
    return canvas.strip(frames, alpha=True)


def resources(background):
    return {
        141: ("meter-mode", mode(background)),
        142: ("bits", bits(background)),
        143: ("noise-shape", noise_shape(background)),
        145: ("calibrate", calibrate(background)),
    }
