"""The window background: chassis, plates, display windows, every label, the logo and the
preset strip's ground. Controls draw over it; their own frames start from crops of it."""

import canvas
import layout
import palette
import typeface

WIDTH, HEIGHT = 524, 462
LABEL = 8
SMALL = 7
PLATE_LABEL = 9
STRIP_TOP = 445


def _outset(rect, n):
    l, t, r, b = rect
    return l - n, t - n, r + n, b + n


def display_window(ctx, rect):
    """A light-blue display inside a dark one-pixel frame drawn just outside rect."""
    l, t, r, b = _outset(rect, 1)
    canvas.fill_rect(ctx, l, t, r - l, b - t, palette.DISPLAY_FRAME)
    l, t, r, b = rect
    canvas.fill_rect(ctx, l, t, r - l, b - t, palette.LIGHT_BLUE)


def plate(ctx, rect):
    l, t, r, b = rect
    canvas.fill_rect(ctx, l, t, r - l, b - t, palette.PLATE)
    canvas.frame_rect(ctx, l, t, r - l, b - t, palette.PLATE_EDGE)
    canvas.hline(ctx, l + 1, r - 1, t + 1, palette.mix(palette.PLATE, (255, 255, 255), 0.35))


def field_well(ctx, rect, light):
    l, t, r, b = rect
    if light:
        canvas.fill_rect(ctx, l - 1, t - 1, r - l + 2, b - t + 2, palette.PLATE_EDGE)
        canvas.fill_rect(ctx, l, t, r - l, b - t, palette.mix(palette.PLATE, (255, 255, 255), 0.45))
    else:
        canvas.fill_rect(ctx, l - 1, t - 1, r - l + 2, b - t + 2, palette.CHASSIS_LINE)
        canvas.fill_rect(ctx, l, t, r - l, b - t, palette.CHASSIS_DEEP)


def centre_x(name):
    l, t, r, b = layout.CONTROLS[name]
    return (l + r) // 2


def label(ctx, text, x, baseline, size=LABEL, rgb=palette.ENGRAVING, align="centre", tracking=0):
    typeface.draw(ctx, text, x, baseline, size, rgb, align=align, tracking=tracking)


def label_above(ctx, text, name, gap=4, size=LABEL, rgb=palette.ENGRAVING):
    label(ctx, text, centre_x(name), layout.CONTROLS[name][1] - gap, size, rgb)


def label_below(ctx, text, name, gap=3, size=LABEL, rgb=palette.ENGRAVING):
    cap = typeface.cap_height(size)
    label(ctx, text, centre_x(name), layout.CONTROLS[name][3] + gap + cap, size, rgb)


# Light plates behind the four upper knobs and their fields.
PLATES = {
    "transient": (38, 150, 126, 244),
    "release": (38, 248, 126, 340),
    "leveller": (404, 150, 492, 244),
    "link": (404, 248, 492, 340),
}
PLATE_LABELS = {"transient": "TRANSIENT", "release": "RELEASE", "leveller": "LEVELLER", "link": "L/R LINK"}

# The ends of each knob's travel, in the units its value field shows.
KNOB_ENDS = {
    "transient": ("0", "100"),
    "release": ("1", "1000"),
    "leveller": ("-12", "OFF"),
    "link": ("0", "100"),
    "drive": ("-24", "+24"),
    "output": ("-12", "0"),
}


def knob_ends(ctx):
    """Small figures at the lower left (minimum) and lower right (maximum) of every knob."""
    for name, (low, high) in KNOB_ENDS.items():
        l, t, r, b = layout.CONTROLS[name]
        on_plate = name in PLATES
        colour = palette.mix(palette.PLATE_TEXT, palette.PLATE, 0.25) if on_plate else palette.ENGRAVING_DIM
        label(ctx, low, l - 1, b - 3, SMALL, colour, align="right")
        label(ctx, high, r + 1, b - 3, SMALL, colour, align="left")


def header(ctx):
    canvas.fill_rect(ctx, 0, 0, WIDTH, 19, palette.CHASSIS_DEEP)
    canvas.hline(ctx, 0, WIDTH, 19, palette.CHASSIS_LINE)
    canvas.hline(ctx, 0, WIDTH, 20, palette.CHASSIS_EDGE)
    label(ctx, "FULL BAND PRECISION LIMITER", WIDTH // 2, 13, SMALL, palette.ENGRAVING_DIM, tracking=2)


def meters(ctx):
    display_window(ctx, layout.CONTROLS["in_meter"])
    display_window(ctx, layout.CONTROLS["out_meter"])
    display_window(ctx, layout.CONTROLS["gr_meter"])
    display_window(ctx, layout.CONTROLS["in_readout"])
    display_window(ctx, layout.CONTROLS["out_readout"])
    display_window(ctx, layout.CONTROLS["gr_readout"])
    label_above(ctx, "INPUT", "in_meter", gap=5)
    label_above(ctx, "OUTPUT", "out_meter", gap=5)
    label_above(ctx, "GAIN REDUCTION", "gr_meter", gap=6)


def left_column(ctx):
    label_above(ctx, "OVERSAMPLE", "oversample")
    label_below(ctx, "DETECTOR ORDER", "detector_order")
    label(ctx, "TRANS SHAPE", centre_x("trans_shape"), 104)
    for (l, t, r, b), text in zip(layout.TRANS_SHAPE_SQUARES, ("HARD", "MED", "SOFT")):
        label(ctx, text, (l + r + 1) // 2, 116, SMALL, palette.ENGRAVING_DIM)
    label_above(ctx, "DRIVE", "drive", gap=3)
    label(ctx, "POST", centre_x("post_meter"), 357, SMALL)
    label(ctx, "METER", centre_x("post_meter"), 365, SMALL)


def right_column(ctx):
    label_above(ctx, "QUANTIZE", "quantize")
    label_below(ctx, "AUTOBLACK", "autoblack")
    bits = layout.CONTROLS["bits"]
    label(ctx, "BITS", bits[0] - 4, (bits[1] + bits[3] + typeface.cap_height(LABEL)) // 2, align="right")
    label_below(ctx, "NOISE SHAPE", "noise_shape", gap=4)
    label_above(ctx, "OUTPUT", "output", gap=3)
    label(ctx, "AUTO", centre_x("auto_out"), 357, SMALL)
    label(ctx, "OUT", centre_x("auto_out"), 365, SMALL)


def plates(ctx):
    for name, rect in PLATES.items():
        plate(ctx, rect)
        l, t, r, b = rect
        label(ctx, PLATE_LABELS[name], (l + r) // 2, t + 12, PLATE_LABEL, palette.PLATE_TEXT)
    for name in ("transient_field", "release_field", "leveller_field", "link_field"):
        field_well(ctx, layout.CONTROLS[name], light=True)
    for name in ("drive_field", "output_field"):
        field_well(ctx, layout.CONTROLS[name], light=False)


def centre_section(ctx):
    row1 = layout.CONTROLS["att_show_1"]
    label(ctx, "ATT SHOW", (row1[0] + layout.CONTROLS["att_show_2"][2]) // 2, row1[1] - 4)
    label_above(ctx, "ATT ZOOM", "att_zoom")
    label_above(ctx, "METER", "mode", gap=4)
    label_above(ctx, "METER OVS", "meter_ovs")
    label_above(ctx, "CALIBRATE", "calibrate", gap=2, size=SMALL)
    label_below(ctx, "POWER", "power", gap=2, size=SMALL)


def logo(ctx):
    l, t, r, b = layout.CONTROLS["info"]
    size = 15
    while typeface.width("Orv Morix", size, typeface.LOGO) > (r - l) - 6:
        size -= 1
    cap = typeface.cap_height(size, typeface.LOGO)
    baseline = (t + b + cap) // 2
    typeface.draw(ctx, "Orv Morix", (l + r) // 2, baseline, size, palette.LIGHT_BLUE, path=typeface.LOGO, align="centre")


def preset_strip(ctx):
    canvas.fill_rect(ctx, 0, STRIP_TOP, WIDTH, HEIGHT - STRIP_TOP, palette.CHASSIS_DEEP)
    canvas.hline(ctx, 0, WIDTH, STRIP_TOP, palette.CHASSIS_LINE)
    canvas.hline(ctx, 0, WIDTH, STRIP_TOP - 1, palette.CHASSIS_EDGE)
    strip = layout.PRESET_STRIP
    l, t, r, b = strip["name_field"]
    canvas.fill_rect(ctx, l - 1, t - 1, r - l + 2, b - t + 2, palette.DISPLAY_FRAME)
    canvas.fill_rect(ctx, l, t, r - l, b - t, palette.NAME_FIELD_BACK)
    l, t, r, b = strip["program_menu"]
    canvas.key(ctx, l, t, r - l, b - t, palette.KEY_FACE, palette.KEY_EDGE)
    cx = (l + r) // 2
    for i in range(4):
        canvas.hline(ctx, cx - 3 + i, cx + 4 - i, t + 4 + i, palette.LIGHT_BLUE)
    for a, b_ in (("store_a", "recall_a"), ("store_b", "recall_b")):
        x = (strip[a][2] + strip[b_][0]) // 2
        label(ctx, a[-1].upper(), x, 458, LABEL, palette.ENGRAVING)


def background():
    surface = canvas.new_surface(WIDTH, HEIGHT)
    ctx = canvas.context(surface)
    canvas.fill_rect(ctx, 0, 0, WIDTH, HEIGHT, palette.CHASSIS)
    header(ctx)
    plates(ctx)
    knob_ends(ctx)
    meters(ctx)
    left_column(ctx)
    right_column(ctx)
    centre_section(ctx)
    logo(ctx)
    preset_strip(ctx)
    return surface
