"""The preset strip's keys: load and save (also recall and store of the compare memories), the
default-bank and default-preset keys, the program rocker and the manual key.
Each has three looks (normal, hovered, pressed); the rocker has five.
"""

import canvas
import keys
import layout
import palette

LOOKS = ["off", "hover", "pressed"]


def _three_looks(ground, icon):
    def draw(look):
        def paint(ctx, w, h):
            colour = keys.draw_key(ctx, 0, 0, w, h, look)
            icon(ctx, w, h, colour)
        return paint
    return canvas.strip([canvas.over_ground(ground, draw(look)) for look in LOOKS])


def load_icon(ctx, w, h, rgb):
    """An arrow rising out of a tray."""
    cx = w // 2
    keys.triangle(ctx, cx, 3, 7, True, rgb)
    canvas.vline(ctx, cx, 7, 10, rgb)
    canvas.hline(ctx, cx - 5, cx + 6, h - 4, rgb)
    canvas.vline(ctx, cx - 5, h - 6, h - 4, rgb)
    canvas.vline(ctx, cx + 5, h - 6, h - 4, rgb)


def save_icon(ctx, w, h, rgb):
    """An arrow sinking into a tray."""
    cx = w // 2
    canvas.vline(ctx, cx, 3, 6, rgb)
    keys.triangle(ctx, cx, 6, 7, False, rgb)
    canvas.hline(ctx, cx - 5, cx + 6, h - 4, rgb)
    canvas.vline(ctx, cx - 5, h - 6, h - 4, rgb)
    canvas.vline(ctx, cx + 5, h - 6, h - 4, rgb)


def text_icon(text):
    def icon(ctx, w, h, rgb):
        keys.legend(ctx, text, 0, 0, w, h, rgb)
    return icon


def manual_icon(ctx, w, h, rgb):
    keys.legend(ctx, "?", 0, 0, w, h, rgb)


def rocker_frame(ground, hover_side, pressed_side):
    def paint(ctx, w, h):
        half = w // 2
        for side, x0, x1 in ((-1, 0, half), (1, half, w)):
            if pressed_side == side:
                look = "pressed"
            elif hover_side == side:
                look = "hover"
            else:
                look = "off"
            colour = keys.draw_key(ctx, x0, 0, x1 - x0, h, look)
            keys.side_triangle(ctx, x0 + (x1 - x0) // 2 - 1, h // 2, 7, side < 0, colour)
    return canvas.over_ground(ground, paint)


def rocker(background):
    ground = canvas.crop(background, layout.PRESET_STRIP["rocker"])
    states = [(0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)]
    return canvas.strip([rocker_frame(ground, hover, pressed) for hover, pressed in states])


def resources(background):
    def ground(name):
        return canvas.crop(background, layout.PRESET_STRIP[name])
    return {
        989: ("manual", _three_looks(ground("manual"), manual_icon)),
        990: ("load", _three_looks(ground("load_bank"), load_icon)),
        991: ("save", _three_looks(ground("save_bank"), save_icon)),
        992: ("default-bank", _three_looks(ground("default_bank"), text_icon("BANK"))),
        993: ("default-preset", _three_looks(ground("default_preset"), text_icon("PRESET"))),
        995: ("program-rocker", rocker(background)),
    }
