"""Every colour of the artwork, as 8-bit (R, G, B)."""

# Fixed by the readouts, the font and the info panel.
LIGHT_BLUE = (213, 236, 246)
DARK_GREY = (79, 79, 79)
RED = (229, 53, 5)

# Fixed by the value fields and the preset strip.
FIELD_TEXT_DARK = (39, 39, 39)
NAME_FIELD_BACK = (209, 227, 238)
NAME_FIELD_TEXT = (36, 36, 32)

# Chassis.
CHASSIS = (40, 43, 47)
CHASSIS_DEEP = (27, 29, 32)
CHASSIS_EDGE = (62, 66, 72)
CHASSIS_LINE = (22, 24, 26)
ENGRAVING = (168, 180, 189)
ENGRAVING_DIM = (112, 121, 129)

# Light plates behind the upper knobs and their fields.
PLATE = (200, 210, 217)
PLATE_EDGE = (150, 160, 168)
PLATE_TEXT = (44, 47, 51)

# Display frames and wells.
DISPLAY_FRAME = (16, 18, 20)
DISPLAY_INK = DARK_GREY
DISPLAY_TICK = (92, 104, 112)

# Meter segments.
GREEN = (40, 158, 78)
AMBER = (238, 160, 0)
UNLIT = (183, 206, 217)
UNLIT_GAP = (170, 193, 205)

# Keys and knobs.
KEY_FACE = (58, 62, 67)
KEY_FACE_HI = (72, 77, 83)
KEY_EDGE = (18, 19, 21)
KEY_TEXT = (150, 160, 168)
KEY_TEXT_GREYED = (96, 102, 108)
KNOB_BODY = (52, 56, 61)
KNOB_RIM = (20, 21, 23)
KNOB_CAP = (66, 71, 77)
KNOB_POINTER = (236, 242, 245)
ARC_TRACK = (80, 88, 96)


def mix(a, b, t):
    """Colour t of the way from a to b, rounded to whole 8-bit steps."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))
