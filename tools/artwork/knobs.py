"""Filmstrip knobs: 101 frames, frame k showing the value k/100.

The pointer sweeps 270 degrees clockwise from the minimum at lower left to the maximum at lower
right; a light-blue arc runs from the minimum (or, for a centred knob, from the top) to the value.
"""

import math

import canvas
import layout
import palette

FRAMES = 101
START_DEG = 135.0
SWEEP_DEG = 270.0

# resource: (role, layout rectangle, arc starts at the centre value)
KNOBS = {
    147: ("leveller-knob", "leveller", False),
    148: ("link-knob", "link", False),
    150: ("drive-knob", "drive", True),
    151: ("output-knob", "output", False),
    152: ("transient-knob", "transient", False),
    153: ("release-knob", "release", False),
}


def angle(value):
    return math.radians(START_DEG + SWEEP_DEG * value)


def _arc(ctx, cx, cy, radius, a0, a1, rgb, width):
    canvas.set_colour(ctx, rgb)
    ctx.set_line_width(width)
    ctx.set_line_cap(0)
    ctx.new_path()
    if a1 >= a0:
        ctx.arc(cx, cy, radius, a0, a1)
    else:
        ctx.arc_negative(cx, cy, radius, a0, a1)
    ctx.stroke()


def draw_knob(ctx, w, h, value, centred):
    cx, cy = w / 2.0, h / 2.0
    r = min(w, h) / 2.0 - 0.5
    band = 4.0

    canvas.set_colour(ctx, palette.KNOB_RIM)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    arc_r = r - band / 2.0 - 0.5
    _arc(ctx, cx, cy, arc_r, angle(0.0), angle(1.0), palette.ARC_TRACK, band - 1)
    origin = 0.5 if centred else 0.0
    if abs(value - origin) > 1e-9:
        _arc(ctx, cx, cy, arc_r, angle(origin), angle(value), palette.LIGHT_BLUE, band - 1)

    cap_r = r - band - 1.5
    canvas.set_colour(ctx, palette.KNOB_RIM)
    ctx.arc(cx, cy, cap_r + 1, 0, 2 * math.pi)
    ctx.fill()
    canvas.set_colour(ctx, palette.KNOB_CAP)
    ctx.arc(cx, cy, cap_r, 0, 2 * math.pi)
    ctx.fill()
    canvas.set_colour(ctx, palette.KNOB_BODY)
    ctx.arc(cx, cy, cap_r - 3, 0, 2 * math.pi)
    ctx.fill()

    a = angle(value)
    canvas.set_colour(ctx, palette.KNOB_POINTER)
    ctx.set_line_width(2.0)
    ctx.set_line_cap(1)
    ctx.move_to(cx + math.cos(a) * cap_r * 0.35, cy + math.sin(a) * cap_r * 0.35)
    ctx.line_to(cx + math.cos(a) * (cap_r - 1.5), cy + math.sin(a) * (cap_r - 1.5))
    ctx.stroke()


def knob_frame(ground, value, centred):
    return canvas.over_ground(ground, lambda ctx, w, h: draw_knob(ctx, w, h, value, centred))


def resources(background):
    out = {}
    for number, (role, control, centred) in KNOBS.items():
        ground = canvas.crop(background, layout.CONTROLS[control])
        frames = [knob_frame(ground, k / float(FRAMES - 1), centred) for k in range(FRAMES)]
        out[number] = (role, canvas.strip(frames))
    return out
