"""The contact sheet: the window three times, every control at its first, middle and last frame,
the meters and readouts painted the way the editor paints them, and the two fonts below."""

import cairo

import canvas
import knobs
import layout
import lcdfont
import meters
import palette

GAP = 8

# Per window: the frame picked from every strip, the meter mode (matching the mode key's frame),
# the input and output meters' (RMS, held peak) in dBFS, the gain reduction in dB and the zoom.
SCENES = [
    dict(which="first", mode=0, meter_in=(-9.0, 0.4), meter_out=(-120.0, -120.0), reduction=-4.5, zoom=0),
    dict(which="middle", mode=1, meter_in=(-15.0, -6.0), meter_out=(-13.0, -1.0), reduction=-2.0, zoom=0),
    dict(which="last", mode=3, meter_in=(-14.0, -9.0), meter_out=(-15.0, -10.0), reduction=-10.0, zoom=1),
]

SCALE_BY_MODE = {0: 133, 1: 133, 2: 132, 3: 131}
OUT_SCALE_BY_MODE = {0: 136, 1: 136, 2: 135, 3: 134}

# Which layout rectangle each positioned strip is drawn into, and its frame count.
PLACED = {
    139: ["detector_order"], 140: ["oversample"], 141: ["mode"], 142: ["bits"], 143: ["noise_shape"],
    144: ["att_zoom"], 145: ["calibrate"], 146: ["trans_shape"], 147: ["leveller"], 148: ["link"],
    149: ["power"], 150: ["drive"], 151: ["output"], 152: ["transient"], 153: ["release"],
    160: ["meter_ovs"], 161: ["auto_out", "post_meter"], 162: ["quantize"], 163: ["autoblack"],
    164: ["att_show_0"], 165: ["att_show_1"], 166: ["att_show_2"],
}
PLACED_STRIP = {
    989: ["manual"], 990: ["load_bank", "load_preset", "recall_a", "recall_b"],
    991: ["save_bank", "save_preset", "store_a", "store_b"], 992: ["default_bank"],
    993: ["default_preset"], 995: ["rocker"],
}
# Frames that are state pictures (hover overlays excluded).
STATE_FRAMES = {141: 7, 142: 10, 143: 13, 145: 7}


def blit(ctx, surface, src_y, x, y, w, h):
    """Copies the w x h area of surface starting at row src_y to (x, y), as the editor's bitmaps draw."""
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_source_surface(surface, x, y - src_y)
    ctx.paint()
    ctx.restore()


def pick(count, which):
    return {"first": 0, "middle": count // 2, "last": count - 1}[which]


def draw_bar_meter(ctx, images, name, mode, levels):
    level_db, held_db = levels
    scale_res = (SCALE_BY_MODE if name == "in_meter" else OUT_SCALE_BY_MODE)[mode]
    sl, st, sr, sb = layout.METER_SCALES[name]
    blit(ctx, images[scale_res][1], 0, sl, st, sr - sl, sb - st)
    lit, unlit = (images[130][1], images[155][1]) if mode == 0 else (images[154][1], images[129][1])
    base = layout.STRIP_BASE[mode]
    p = layout.bar_pixels(held_db if mode == 0 else level_db, mode)
    for x0, x1 in layout.METER_BARS[name]:
        blit(ctx, lit, base - p, x0, layout.BAR_BOTTOM - p, x1 - x0, p)
        blit(ctx, unlit, base - layout.BAR_HEIGHT, x0, layout.BAR_TOP, x1 - x0, layout.BAR_HEIGHT - p)
        if mode:
            q = layout.bar_pixels(held_db, mode)
            if q > 2:
                blit(ctx, lit, base - q, x0, layout.BAR_BOTTOM - q, x1 - x0, 3)


def draw_gr_meter(ctx, images, reduction_db, zoom):
    l, t, r, b = layout.CONTROLS["gr_meter"]
    blit(ctx, images[167][1], meters.GR_FRAME_HEIGHT * zoom, l, t, r - l, b - t)
    g = layout.gr_pixels(reduction_db, 12 if zoom else 6)
    for x0, x1 in layout.GR_BARS:
        blit(ctx, images[156][1], 0, x0, layout.GR_BAR_TOP, x1 - x0, g)


def print_text(ctx, font, x, y, text, inverted, paper):
    for c in text:
        g = (ord(c) & 127) - 32 + (96 if inverted else 0)
        canvas.fill_rect(ctx, x, y - 7, 6, 8, paper)
        blit(ctx, font, 8 * g, x, y - 7, 5, 8)
        x += 6


def draw_readout(ctx, images, name, mode, held_db):
    l, t, r, b = layout.CONTROLS[name]
    grey, red = images[137][1], images[138][1]
    offset = {0: 0, 1: 12, 2: 14, 3: 20}[mode]
    if mode == 0:
        print_text(ctx, grey, l + 35, b - 2, "dBFS", False, palette.LIGHT_BLUE)
    else:
        print_text(ctx, grey, l + 38, b - 2, "dBr", False, palette.LIGHT_BLUE)
    value = held_db + offset
    text = "-oo" if value <= -100 else "%+2.1f" % value
    over = held_db > 0
    for box in (l + 1, l + 61):
        paper = palette.RED if over else palette.DARK_GREY
        canvas.fill_rect(ctx, box, b - 10, 31, 9, paper)
        print_text(ctx, red if over else grey, box + 1 + 15 - 3 * len(text), b - 2, text, True, paper)


def draw_gr_readout(ctx, images, reduction_db):
    l, t, r, b = layout.CONTROLS["gr_readout"]
    grey = images[137][1]
    print_text(ctx, grey, l + 41, b - 2, "dB", False, palette.LIGHT_BLUE)
    text = "%2.1f" % reduction_db
    for box in (l + 1, l + 61):
        canvas.fill_rect(ctx, box, b - 10, 31, 9, palette.DARK_GREY)
        print_text(ctx, grey, box + 1 + 15 - 3 * len(text), b - 2, text, True, palette.DARK_GREY)


def window(images, scene):
    which, mode = scene["which"], scene["mode"]
    surface = canvas.new_surface(524, 462)
    ctx = cairo.Context(surface)
    canvas.paste(ctx, images[128][1], 0, 0)
    for placed, rects in ((PLACED, layout.CONTROLS), (PLACED_STRIP, layout.PRESET_STRIP)):
        for number, names in placed.items():
            strip = images[number][1]
            for name in names:
                l, t, r, b = rects[name]
                h = b - t
                if number in knobs.KNOBS:
                    h = strip.get_height() // knobs.FRAMES
                count = STATE_FRAMES.get(number, strip.get_height() // h)
                blit(ctx, strip, pick(count, which) * h, l, t, r - l, b - t)
    if which == "last":
        canvas.paste(ctx, images[170][1], *layout.CONTROLS["quantize"][:2])
    draw_bar_meter(ctx, images, "in_meter", mode, scene["meter_in"])
    draw_bar_meter(ctx, images, "out_meter", mode, scene["meter_out"])
    draw_gr_meter(ctx, images, scene["reduction"], scene["zoom"])
    draw_readout(ctx, images, "in_readout", mode, scene["meter_in"][1])
    draw_readout(ctx, images, "out_readout", mode, scene["meter_out"][1])
    draw_gr_readout(ctx, images, scene["reduction"])
    return surface


def font_panel(images, width):
    rows = 4
    surface = canvas.new_surface(width, rows * 12 + 8)
    ctx = cairo.Context(surface)
    canvas.fill_rect(ctx, 0, 0, width, surface.get_height(), palette.CHASSIS)
    for i, (number, inverted) in enumerate(((137, False), (137, True), (138, False), (138, True))):
        paper = {(137, False): palette.LIGHT_BLUE, (137, True): palette.DARK_GREY,
                 (138, False): palette.LIGHT_BLUE, (138, True): palette.RED}[(number, inverted)]
        print_text(ctx, images[number][1], 8, 14 + 12 * i, "".join(lcdfont.CHARACTERS), inverted, paper)
    return surface


def sheet(images):
    windows = [window(images, scene) for scene in SCENES]
    width = 3 * 524 + 4 * GAP
    fonts = font_panel(images, width)
    surface = canvas.new_surface(width, 462 + 2 * GAP + fonts.get_height())
    ctx = cairo.Context(surface)
    canvas.fill_rect(ctx, 0, 0, width, surface.get_height(), palette.CHASSIS_LINE)
    for i, w in enumerate(windows):
        canvas.paste(ctx, w, GAP + i * (524 + GAP), GAP)
    canvas.paste(ctx, fonts, 0, 462 + 2 * GAP)
    return surface
