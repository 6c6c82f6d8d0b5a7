"""On/off keys with their glow, the power key, the small metering keys and the transient-shape switch."""

import math

import canvas
import keys
import layout
import palette

# resource: (role, layout control, legends per frame as (look, text))
ON_OFF = {
    139: ("detector-order", "detector_order", [("off", "I"), ("lit", "II")]),
    140: ("oversample", "oversample", [("off", "OFF"), ("lit", "ON")]),
    162: ("quantize", "quantize", [("off", "OFF"), ("lit", "ON")]),
    163: ("autoblack", "autoblack", [("off", "OFF"), ("lit", "ON"), ("greyed", "ON")]),
    144: ("att-zoom", "att_zoom", [("off", "24dB"), ("lit", "12dB"), ("stored", keys.STORED_LEGEND)]),
    160: ("meter-ovs", "meter_ovs", [("off", "OFF"), ("lit", "ON"), ("stored", keys.STORED_LEGEND)]),
    164: ("att-show-1", "att_show_0", [("off", "1"), ("lit", "1"), ("stored", keys.STORED_LEGEND)]),
    165: ("att-show-2", "att_show_1", [("off", "2"), ("lit", "2"), ("stored", keys.STORED_LEGEND)]),
    166: ("att-show-l", "att_show_2", [("off", "L"), ("lit", "L"), ("stored", keys.STORED_LEGEND)]),
}

SHAPES = ["hard", "med", "soft"]


def on_off(background):
    out = {}
    for number, (role, control, frames) in ON_OFF.items():
        ground = canvas.crop(background, layout.CONTROLS[control])
        out[number] = (role, canvas.strip([keys.labelled_key(ground, look, text) for look, text in frames]))
    return out


def draw_power(ctx, w, h, on):
    cx, cy, r = w / 2.0, h / 2.0, min(w, h) / 2.0 - 0.5
    face, symbol = keys.LOOKS["lit" if on else "off"]
    canvas.set_colour(ctx, palette.KEY_EDGE)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    canvas.set_colour(ctx, face)
    ctx.arc(cx, cy, r - 1.5, 0, 2 * math.pi)
    ctx.fill()
    canvas.set_colour(ctx, symbol)
    ctx.set_line_width(2.0)
    ctx.set_line_cap(1)
    ctx.new_path()
    ctx.arc(cx, cy + 1, r * 0.45, math.radians(-60), math.radians(240))
    ctx.stroke()
    ctx.move_to(cx, cy + 1 - r * 0.62)
    ctx.line_to(cx, cy + 1 - r * 0.12)
    ctx.stroke()


def draw_small_key(ctx, w, h, look):
    """A narrow key with an indicator window near its top; the stored look lights the whole face."""
    keys.draw_key(ctx, 0, 0, w, h, "stored" if look == "stored" else "off")
    lamp = {"off": palette.mix(palette.LIGHT_BLUE, palette.KEY_FACE, 0.8), "lit": palette.LIGHT_BLUE, "stored": palette.LIGHT_BLUE}[look]
    canvas.fill_rect(ctx, 3, 4, w - 6, 4, palette.KEY_EDGE)
    canvas.fill_rect(ctx, 4, 5, w - 8, 2, lamp)
    if look == "stored":
        keys.legend(ctx, "OK", 0, 8, w, h - 8, palette.LIGHT_BLUE)


def shape_icon(ctx, x, y, shape, rgb):
    """A level-in/level-out curve whose knee is sharp, rounded or wide."""
    radius = {"hard": 0.0, "med": 4.0, "soft": 8.0}[shape]
    canvas.set_colour(ctx, rgb)
    ctx.set_line_width(1.5)
    ctx.set_line_cap(0)
    ctx.set_line_join(1)
    kx, ky = x + 10.0, y + 6.5
    ctx.move_to(x + 3.5, y + 13.5)
    if radius == 0:
        ctx.line_to(kx, ky)
    else:
        d = radius / math.sqrt(2.0)
        ctx.line_to(kx - d, ky + d)
        ctx.curve_to(kx - d / 2, ky + d / 2, kx - radius / 2, ky, kx + radius / 2, ky)
    ctx.line_to(x + 15.0, ky)
    ctx.stroke()


def trans_shape(background):
    rect = layout.CONTROLS["trans_shape"]
    ground = canvas.crop(background, rect)

    def squares(lit):
        def paint(ctx, w, h):
            for i, (l, t, r, b) in enumerate(layout.TRANS_SHAPE_SQUARES):
                x, y = l - rect[0], t - rect[1]
                colour = keys.draw_key(ctx, x, y, r - l + 1, b - t + 1, "lit" if i == lit else "off")
                shape_icon(ctx, x, y, SHAPES[i], colour)
        return paint
    return canvas.strip([canvas.over_ground(ground, squares(lit)) for lit in range(3)])


def resources(background):
    out = on_off(background)
    power = canvas.crop(background, layout.CONTROLS["power"])
    out[149] = ("power", canvas.strip([canvas.over_ground(power, lambda ctx, w, h, on=on: draw_power(ctx, w, h, on)) for on in (False, True)]))
    small = canvas.crop(background, layout.CONTROLS["post_meter"])
    out[161] = ("meter-key", canvas.strip([canvas.over_ground(small, lambda ctx, w, h, look=look: draw_small_key(ctx, w, h, look)) for look in ("off", "lit", "stored")]))
    out[146] = ("trans-shape", trans_shape(background))
    w, h = layout.size(layout.CONTROLS["quantize"])
    out[170] = ("glow", keys.glow(w, h))
    return out
