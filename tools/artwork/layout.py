"""Where everything sits in the 524 x 462 window: left, top, right, bottom in window pixels."""

WINDOW = (0, 0, 524, 462)

CONTROLS = {
    "detector_order": (44, 40, 77, 59),
    "oversample": (81, 40, 114, 59),
    "mode": (223, 305, 258, 367),
    "quantize": (412, 40, 445, 59),
    "autoblack": (449, 40, 482, 59),
    "bits": (412, 72, 445, 103),
    "noise_shape": (449, 72, 482, 103),
    "calibrate": (269, 335, 302, 366),
    "att_zoom": (269, 265, 302, 284),
    "att_show_0": (224, 265, 257, 284),
    "att_show_1": (224, 230, 257, 249),
    "att_show_2": (269, 230, 302, 249),
    "transient": (55, 169, 105, 217),
    "release": (56, 267, 105, 314),
    "leveller": (421, 169, 469, 216),
    "link": (421, 267, 469, 314),
    "trans_shape": (38, 121, 128, 146),
    "power": (245, 400, 280, 435),
    "drive": (52, 349, 108, 404),
    "output": (417, 349, 475, 405),
    "auto_out": (394, 368, 412, 392),
    "post_meter": (116, 368, 134, 392),
    "info": (224, 370, 301, 401),
    "drive_field": (43, 409, 117, 427),
    "output_field": (410, 409, 484, 427),
    "transient_field": (45, 221, 119, 239),
    "release_field": (45, 319, 119, 337),
    "leveller_field": (411, 221, 485, 239),
    "link_field": (411, 319, 485, 337),
    "meter_ovs": (269, 307, 302, 326),
    "in_meter": (147, 38, 207, 408),
    "out_meter": (319, 38, 379, 406),
    "gr_meter": (233, 39, 291, 192),
    "in_readout": (131, 415, 224, 426),
    "out_readout": (303, 415, 396, 426),
    "gr_readout": (217, 199, 310, 210),
}

# The three squares of the transient-shape switch, inclusive window coordinates.
TRANS_SHAPE_SQUARES = [(39, 123, 56, 140), (72, 123, 89, 140), (105, 123, 122, 140)]

# Bar meters: bars and scale, left/right x ranges (right exclusive), bar rows 42..402.
BAR_TOP = 42
BAR_BOTTOM = 402
BAR_HEIGHT = BAR_BOTTOM - BAR_TOP
PIXELS_PER_DB = 6
METER_BARS = {
    "in_meter": ((150, 165), (191, 206)),
    "out_meter": ((320, 335), (363, 378)),
}
METER_SCALES = {"in_meter": (164, 38, 191, 405), "out_meter": (335, 38, 362, 405)}
SCALE_TOP = 38

# Strip base row per meter mode: 0 peak, 1 K-12, 2 K-14, 3 K-20.
STRIP_BASE = {0: 408, 1: 432, 2: 420, 3: 384}
# Level offsets in dB that put a level's bar on the 0..360 pixel range.
LEVEL_OFFSET = {0: 48, 1: 60, 2: 60, 3: 60}

# Gain-reduction meter: bars hang from row 42.
GR_BAR_TOP = 42
GR_BARS = ((234, 249), (275, 290))
GR_MAX_PIXELS = 145

# Preset strip.
PRESET_STRIP = {
    "name_field": (194, 447, 318, 461),
    "program_menu": (320, 448, 333, 460),
    "rocker": (340, 447, 370, 460),
    "load_bank": (72, 447, 89, 462),
    "save_bank": (22, 447, 39, 462),
    "default_bank": (39, 447, 71, 460),
    "load_preset": (166, 447, 183, 462),
    "save_preset": (104, 447, 121, 462),
    "default_preset": (122, 447, 166, 460),
    "recall_a": (421, 447, 438, 462),
    "store_a": (388, 447, 405, 462),
    "recall_b": (486, 447, 503, 462),
    "store_b": (452, 447, 469, 462),
    "manual": (510, 449, 521, 458),
}


def size(rect):
    """Width and height of a rectangle."""
    left, top, right, bottom = rect
    return right - left, bottom - top


def bar_pixels(level_db, mode):
    """Height of a bar meter's lit part for a level, as the meters compute it."""
    p = int((level_db + LEVEL_OFFSET[mode]) * PIXELS_PER_DB + 0.5)
    return max(0, min(BAR_HEIGHT, p))


def gr_pixels(reduction_db, pixels_per_db):
    """Length of a gain-reduction bar for a reduction (a level <= 0 dB)."""
    if reduction_db > -0.1:
        return 0
    g = 1 - int(reduction_db * pixels_per_db - 0.5)
    return max(0, min(GR_MAX_PIXELS, g))
