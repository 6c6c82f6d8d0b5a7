#!/usr/bin/python3
"""Checks the committed editor images: the set of resources, their sizes and frame counts, the
colours the fonts and displays must have, meter marks and colour zones against the meters'
arithmetic, and that the generator reproduces every file (and notices when one is stale)."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

import cairo
import numpy as np

ROOT = pathlib.Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "resources"
GENERATOR = ROOT / "tools" / "artwork" / "generate.py"

LIGHT_BLUE = (213, 236, 246)
DARK_GREY = (79, 79, 79)
RED = (229, 53, 5)
NAME_FIELD_BACK = (209, 227, 238)
FIELD_TEXT_DARK = (39, 39, 39)


def rect_size(l, t, r, b):
    return r - l, b - t


# number: (width, frames, frame height), from the window layout.
KNOB = 101
EXPECTED = {
    128: (524, 1, 462),
    129: (15, 1, 432), 130: (15, 1, 432), 154: (15, 1, 432), 155: (15, 1, 432),
    131: (27, 1, 367), 132: (27, 1, 367), 133: (27, 1, 367),
    134: (27, 1, 367), 135: (27, 1, 367), 136: (27, 1, 367),
    137: (5, 192, 8), 138: (5, 192, 8),
    139: (33, 2, 19), 140: (33, 2, 19), 162: (33, 2, 19),
    144: (33, 3, 19), 160: (33, 3, 19), 163: (33, 3, 19), 164: (33, 3, 19), 165: (33, 3, 19), 166: (33, 3, 19),
    141: (35, 8, 62), 142: (33, 11, 31), 143: (33, 14, 31), 145: (33, 8, 31),
    146: (90, 3, 25), 149: (35, 2, 35), 161: (18, 3, 24),
    147: (48, KNOB, 47), 148: (48, KNOB, 47), 150: (56, KNOB, 55), 151: (58, KNOB, 56),
    152: (50, KNOB, 48), 153: (49, KNOB, 47),
    156: (15, 1, 203), 167: (58, 2, 153), 170: (33, 1, 19),
    989: (11, 3, 9), 990: (17, 3, 15), 991: (17, 3, 15), 992: (32, 3, 13), 993: (44, 3, 13), 995: (30, 5, 13),
}

# Where the sizes come from: every strip is as wide and its frames as high as the control's rectangle.
CONTROL_RECTS = {
    139: (44, 40, 77, 59), 140: (81, 40, 114, 59), 141: (223, 305, 258, 367), 162: (412, 40, 445, 59),
    163: (449, 40, 482, 59), 142: (412, 72, 445, 103), 143: (449, 72, 482, 103), 145: (269, 335, 302, 366),
    144: (269, 265, 302, 284), 164: (224, 265, 257, 284), 165: (224, 230, 257, 249), 166: (269, 230, 302, 249),
    152: (55, 169, 105, 217), 153: (56, 267, 105, 314), 147: (421, 169, 469, 216), 148: (421, 267, 469, 314),
    146: (38, 121, 128, 146), 149: (245, 400, 280, 435), 150: (52, 349, 108, 404), 151: (417, 349, 475, 405),
    161: (394, 368, 412, 392), 160: (269, 307, 302, 326),
    989: (510, 449, 521, 458), 990: (72, 447, 89, 462), 991: (22, 447, 39, 462), 992: (39, 447, 71, 460),
    993: (122, 447, 166, 460), 995: (340, 447, 370, 460),
}

# Filmstrips whose last frame holds the hover overlays.
OVERLAY_STRIPS = (141, 142, 143, 145)


def load(path):
    """H x W x 4 uint8 (R, G, B, A), not premultiplied."""
    with open(path, "rb") as f:
        surface = cairo.ImageSurface.create_from_png(f)
    h, w = surface.get_height(), surface.get_width()
    data = np.frombuffer(surface.get_data(), np.uint8).reshape(h, surface.get_stride())[:, : 4 * w]
    bgra = data.reshape(h, w, 4).astype(np.uint32)
    alpha = bgra[:, :, 3] if surface.get_format() == cairo.FORMAT_ARGB32 else np.full((h, w), 255, np.uint32)
    out = np.zeros((h, w, 4), np.uint8)
    for dst, src in ((0, 2), (1, 1), (2, 0)):
        out[:, :, dst] = np.where(alpha == 0, 0, np.minimum(255, (bgra[:, :, src] * 255 + alpha // 2) // np.maximum(alpha, 1)))
    out[:, :, 3] = alpha
    return out


def image(number):
    matches = list(RESOURCES.glob("%03d-*.png" % number))
    assert len(matches) == 1, "resource %d: %s" % (number, matches)
    return load(matches[0])


def rgb(pixel):
    return tuple(int(v) for v in pixel[:3])


def relative_luminance(c):
    def lin(v):
        v = v / 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def zone(pixel):
    """green, amber or red by the pixel's hue; None for anything else."""
    r, g, b = (int(v) for v in pixel[:3])
    if r > 150 and g < 110 and b < 90:
        return "red"
    if r > 150 and 110 <= g < 210 and b < 100:
        return "amber"
    if g > r + 40 and g > b + 20:
        return "green"
    return None


# The meters' own arithmetic.
STRIP_BASE = {0: 408, 1: 432, 2: 420, 3: 384}
LEVEL_OFFSET = {0: 48, 1: 60, 2: 60, 3: 60}
K_REFERENCE = {1: -12.0, 2: -14.0, 3: -20.0}


def bar_pixels(level_db, mode):
    return max(0, min(360, int((level_db + LEVEL_OFFSET[mode]) * 6 + 0.5)))


def gr_pixels(level_db, per_db):
    if level_db > -0.1:
        return 0
    return max(0, min(145, 1 - int(level_db * per_db - 0.5)))


class ResourceSet(unittest.TestCase):
    def test_every_resource_is_there_once_with_its_size_and_frames(self):
        found = {}
        for path in sorted(RESOURCES.glob("*.png")):
            number = int(path.name[:3])
            self.assertNotIn(number, found, "two files for resource %d" % number)
            found[number] = path
        self.assertEqual(sorted(found), sorted(EXPECTED))
        for number, (width, frames, frame_height) in EXPECTED.items():
            with self.subTest(resource=number):
                pixels = load(found[number])
                self.assertEqual(pixels.shape[1], width)
                self.assertEqual(pixels.shape[0], frames * frame_height)

    def test_strips_match_their_control_rectangles(self):
        for number, rect in CONTROL_RECTS.items():
            with self.subTest(resource=number):
                width, frames, frame_height = EXPECTED[number]
                w, h = rect_size(*rect)
                self.assertEqual(width, w)
                if frames != KNOB:
                    self.assertEqual(frame_height, h)
                self.assertEqual(image(number).shape[0] // frames, frame_height)

    def test_consecutive_frames_differ(self):
        for number, (width, frames, frame_height) in EXPECTED.items():
            if frames < 2 or number in (137, 138):
                continue
            pixels = image(number)
            for k in range(frames - 1):
                with self.subTest(resource=number, frame=k):
                    a = pixels[k * frame_height:(k + 1) * frame_height]
                    b = pixels[(k + 1) * frame_height:(k + 2) * frame_height]
                    self.assertFalse(np.array_equal(a, b))


class Fonts(unittest.TestCase):
    # number: (normal ink, normal paper, inverted ink, inverted paper)
    SETS = {137: (DARK_GREY, LIGHT_BLUE, LIGHT_BLUE, DARK_GREY), 138: (RED, LIGHT_BLUE, LIGHT_BLUE, RED)}

    def test_cells_use_only_their_two_colours_and_inverted_cells_mirror_normal_ones(self):
        for number, (ink, paper, inv_ink, inv_paper) in self.SETS.items():
            pixels = image(number)[:, :, :3]
            normal = pixels[: 96 * 8].reshape(96 * 8 * 5, 3)
            inverted = pixels[96 * 8:].reshape(96 * 8 * 5, 3)
            with self.subTest(font=number):
                normal_ink = np.all(normal == ink, axis=1)
                self.assertTrue(np.all(normal_ink | np.all(normal == paper, axis=1)))
                inverted_ink = np.all(inverted == inv_ink, axis=1)
                self.assertTrue(np.all(inverted_ink | np.all(inverted == inv_paper, axis=1)))
                np.testing.assert_array_equal(normal_ink, inverted_ink)

    def test_space_is_blank_and_every_other_character_is_distinct(self):
        pixels = image(137)[:, :, :3]
        cells = [np.all(pixels[8 * k:8 * k + 8] == DARK_GREY, axis=2) for k in range(96)]
        self.assertFalse(cells[0].any(), "space has ink")
        seen = {}
        for k in range(1, 95):
            with self.subTest(char=chr(32 + k)):
                self.assertTrue(cells[k].any(), "no ink")
                key = cells[k].tobytes()
                self.assertNotIn(key, seen, "same glyph as %r" % seen.get(key))
                seen[key] = chr(32 + k)

    def test_readout_characters_sit_on_the_baseline_row(self):
        """Digits, signs and capitals end one row above the cell bottom (the print position)."""
        pixels = image(137)[:, :, :3]
        for char in "0123456789+-.dBFSr":
            k = ord(char) - 32
            cell = np.all(pixels[8 * k:8 * k + 8] == DARK_GREY, axis=2)
            with self.subTest(char=char):
                self.assertFalse(cell[7].any(), "ink on the descender row")
                if char not in "+-":
                    self.assertTrue(cell[6].any(), "does not reach the baseline")


class Meters(unittest.TestCase):
    def strip_zone(self, number, row):
        return zone(image(number)[row, 7])

    def test_peak_strip_zones_follow_the_peak_levels(self):
        cases = [(-40.0, "green"), (-6.0, "green"), (-5.9, "amber"), (-1.0, "amber"), (0.0, "amber"),
                 (0.1, "red"), (6.0, "red"), (12.0, "red")]
        for level, expected in cases:
            with self.subTest(level=level):
                row = STRIP_BASE[0] - bar_pixels(level, 0)
                self.assertEqual(self.strip_zone(130, row), expected)

    def test_k_strip_zones_follow_the_reference_in_every_k_mode(self):
        cases = [(-20.0, "green"), (0.0, "green"), (0.1, "amber"), (4.0, "amber"), (4.1, "red"), (12.0, "red")]
        for mode, reference in K_REFERENCE.items():
            for above_reference, expected in cases:
                level = reference + above_reference
                if level > 0:
                    continue
                with self.subTest(mode=mode, level=level):
                    row = STRIP_BASE[mode] - bar_pixels(level, mode)
                    self.assertEqual(self.strip_zone(154, row), expected)

    def test_unlit_strips_differ_from_lit_ones_on_every_bar_row(self):
        for lit, unlit, modes in ((130, 155, (0,)), (154, 129, (1, 2, 3))):
            a, b = image(lit), image(unlit)
            for mode in modes:
                rows = range(STRIP_BASE[mode] - 360, STRIP_BASE[mode])
                with self.subTest(lit=lit, mode=mode):
                    self.assertTrue(all(not np.array_equal(a[r, 1:14], b[r, 1:14]) for r in rows))

    def tick_rows(self, pixels, column):
        return {r for r in range(pixels.shape[0]) if rgb(pixels[r, column]) != LIGHT_BLUE}

    def test_scale_marks_sit_where_whole_db_levels_end_the_bar(self):
        # scale: (K offset, mode it serves); the K-12 scale also serves peak mode with 0 at 0 dBFS.
        scales = {131: (20, 3), 132: (14, 2), 133: (12, 1), 134: (20, 3), 135: (14, 2), 136: (12, 1)}
        zero_labels = []
        for number, (k, mode) in scales.items():
            pixels = image(number)
            expected = {402 - bar_pixels(level, mode) - 38 for level in range(-60, 1)}
            for column in (1, 25):
                with self.subTest(scale=number, column=column):
                    self.assertEqual(self.tick_rows(pixels, column), expected)
            zero_row = 402 - bar_pixels(-k, mode) - 38
            zero_labels.append(pixels[zero_row - 3:zero_row + 4, 5:22, :3])
        self.assertEqual(402 - bar_pixels(0.0, 0) - 38, 402 - bar_pixels(-12.0, 1) - 38)
        with self.subTest(mark="0 label"):
            self.assertTrue(np.any(np.all(zero_labels[0] == DARK_GREY, axis=2)))
            for other in zero_labels[1:]:
                np.testing.assert_array_equal(other, zero_labels[0])

    def test_gain_reduction_marks_sit_on_the_last_row_of_the_bar(self):
        pixels = image(167)
        column = 249 - 233 + 1
        for frame, per_db, step in ((0, 6, 1.0), (1, 12, 0.5)):
            part = pixels[153 * frame:153 * (frame + 1)]
            levels = [step * i for i in range(1, int(145 / (per_db * step)) + 1)]
            expected = {42 - 39} | {42 + gr_pixels(-level, per_db) - 1 - 39 for level in levels}
            with self.subTest(frame=frame):
                self.assertEqual(self.tick_rows(part, column), expected)

    def test_displays_behind_meters_and_readouts_are_light_blue(self):
        bg = image(128)
        for name, (l, t, r, b) in {"in readout": (131, 415, 224, 426), "out readout": (303, 415, 396, 426),
                                   "gain-reduction readout": (217, 199, 310, 210)}.items():
            with self.subTest(display=name):
                self.assertTrue(np.all(bg[t:b, l:r, :3] == LIGHT_BLUE))
        for name, (l, t, r, b) in {"in meter": (147, 38, 207, 408), "out meter": (319, 38, 379, 406)}.items():
            with self.subTest(display=name):
                self.assertTrue(np.all(bg[t:b, l:r, :3] == LIGHT_BLUE))


class Background(unittest.TestCase):
    def test_value_fields_are_readable_in_their_font_colours(self):
        bg = image(128)
        fields = {(45, 221, 119, 239): FIELD_TEXT_DARK, (45, 319, 119, 337): FIELD_TEXT_DARK,
                  (411, 221, 485, 239): FIELD_TEXT_DARK, (411, 319, 485, 337): FIELD_TEXT_DARK,
                  (43, 409, 117, 427): LIGHT_BLUE, (410, 409, 484, 427): LIGHT_BLUE}
        for (l, t, r, b), font in fields.items():
            ground = {rgb(p) for p in bg[t:b, l:r].reshape(-1, 4)}
            with self.subTest(field=(l, t)):
                self.assertGreaterEqual(min(contrast(font, c) for c in ground), 4.5)

    def test_name_field_ground_is_its_back_colour(self):
        bg = image(128)
        self.assertTrue(np.all(bg[447:461, 194:318, :3] == NAME_FIELD_BACK))

    def test_logo_is_drawn_inside_the_info_rectangle(self):
        bg = image(128).astype(int)
        area = bg[370:401, 224:301, :3]
        near_blue = np.all(np.abs(area - LIGHT_BLUE) <= 8, axis=2)
        self.assertGreater(near_blue.sum(), 100)


class Controls(unittest.TestCase):
    def test_transient_shape_squares_sit_on_their_hit_rectangles(self):
        left, top = 38, 121
        squares = [(39, 123, 56, 140), (72, 123, 89, 140), (105, 123, 122, 140)]
        strip = image(146)
        bg = image(128)
        for frame in range(3):
            pixels = strip[25 * frame:25 * (frame + 1)]
            for i, (l, t, r, b) in enumerate(squares):
                x0, y0, x1, y1 = l - left, t - top, r - left, b - top
                cy = (y0 + y1) // 2
                with self.subTest(frame=frame, square=i):
                    corners = [rgb(pixels[y, x]) for x, y in ((x0 + 1, y0 + 1), (x1 - 1, y0 + 1), (x0 + 1, y1 - 1), (x1 - 1, y1 - 1))]
                    self.assertEqual(all(c == LIGHT_BLUE for c in corners), i == frame)
                    self.assertNotEqual(rgb(pixels[cy, x0]), rgb(bg[cy + top, x0 + left - 1]))
                    self.assertEqual(rgb(pixels[cy, x0 - 1]), rgb(bg[cy + top, x0 + left - 1]))
                    self.assertEqual(rgb(pixels[cy, x1 + 1]), rgb(bg[cy + top, x1 + left + 1]))

    def test_hover_overlay_frames_are_see_through_and_state_frames_opaque(self):
        for number in OVERLAY_STRIPS:
            width, frames, h = EXPECTED[number]
            pixels = image(number)
            with self.subTest(resource=number):
                self.assertTrue(np.all(pixels[: (frames - 1) * h, :, 3] == 255))
                overlay = pixels[(frames - 1) * h:, :, 3]
                self.assertGreater((overlay == 0).mean(), 0.5)
                self.assertTrue((overlay == 255).any())

    def test_glow_is_partly_transparent(self):
        alpha = image(170)[:, :, 3]
        self.assertTrue((alpha == 0).any())
        self.assertTrue((alpha == 255).any())

    def test_knob_arcs_grow_from_their_origin(self):
        """The lit arc (light-blue pixels) grows with the distance from the minimum, or from the
        centre for the drive knob."""
        for number, centred in ((147, False), (148, False), (150, True), (151, False), (152, False), (153, False)):
            width, frames, h = EXPECTED[number]
            pixels = image(number).astype(int)
            lit = [int(np.all(np.abs(pixels[k * h:(k + 1) * h, :, :3] - LIGHT_BLUE) <= 6, axis=2).sum()) for k in range(frames)]
            with self.subTest(knob=number):
                if centred:
                    self.assertEqual(lit[50], min(lit))
                    self.assertTrue(lit[0] > lit[25] > lit[50] < lit[75] < lit[100])
                else:
                    self.assertTrue(lit[0] < lit[25] < lit[50] < lit[75] < lit[100])


def frames_of(number):
    width, frames, h = EXPECTED[number]
    pixels = image(number)
    return [pixels[k * h:(k + 1) * h] for k in range(frames)]


def count(pixels, colour):
    return int(np.all(pixels[:, :, :3] == colour, axis=2).sum())


class FrameMeaning(unittest.TestCase):
    """Lit frames show the display colour, off and greyed ones none of it, in the order the
    controls pick their frames."""

    LIT, DARK = "lit", "dark"
    ORDER = {
        139: [DARK, LIT], 140: [DARK, LIT], 162: [DARK, LIT], 149: [DARK, LIT],
        144: [DARK, LIT, LIT], 160: [DARK, LIT, LIT], 164: [DARK, LIT, LIT], 165: [DARK, LIT, LIT],
        166: [DARK, LIT, LIT], 161: [DARK, LIT, LIT], 163: [DARK, LIT, DARK],
        142: [DARK] * 5 + [LIT] * 5,
        143: [DARK] * 7 + [LIT] * 6,
        145: [DARK] + [LIT] * 6,
    }

    def test_off_and_greyed_frames_are_dark_and_on_frames_lit(self):
        for number, looks in self.ORDER.items():
            for k, (frame, look) in enumerate(zip(frames_of(number), looks)):
                with self.subTest(resource=number, frame=k):
                    lit = count(frame, LIGHT_BLUE)
                    self.assertEqual(lit > 0, look == self.LIT, "%d light-blue pixels" % lit)

    def test_running_calibration_blinks_between_red_ink_and_red_ground(self):
        frames = frames_of(145)
        for k in (1, 2, 3):
            with self.subTest(frame=k):
                steady, bright = count(frames[k], RED), count(frames[k + 3], RED)
                self.assertGreater(steady, 0)
                self.assertGreater(bright, steady)
        self.assertEqual(count(frames[0], RED), 0)

    def test_mode_key_lights_the_part_its_frame_names(self):
        frames = frames_of(141)
        for k in range(6):
            peak, scale = frames[k][0:19], frames[k][29:62]
            with self.subTest(frame=k):
                self.assertEqual(count(peak, LIGHT_BLUE) > 0, k < 3)
                self.assertEqual(count(scale, LIGHT_BLUE) > 0, k >= 3)
        for group in (0, 3):
            scales = [frames[group + k][29:62] for k in range(3)]
            with self.subTest(type=group // 3):
                for a in range(3):
                    for b in range(a + 1, 3):
                        self.assertFalse(np.array_equal(scales[a], scales[b]), "K scales %d and %d look alike" % (a, b))

    def test_knob_pointer_sweeps_270_degrees_from_lower_left(self):
        for number in (147, 148, 150, 151, 152, 153):
            width, frames, h = EXPECTED[number]
            for k, frame in enumerate(frames_of(number)):
                ys, xs = np.nonzero(np.all(frame[:, :, :3] >= (228, 236, 240), axis=2))
                angle = np.degrees(np.arctan2(ys.mean() + 0.5 - h / 2.0, xs.mean() + 0.5 - width / 2.0)) % 360
                expected = (135 + 270 * k / 100.0) % 360
                error = min(abs(angle - expected), 360 - abs(angle - expected))
                with self.subTest(knob=number, frame=k):
                    self.assertLess(error, 2.5)


class Generator(unittest.TestCase):
    def run_check(self, root):
        return subprocess.run([sys.executable, str(GENERATOR), "--check", "--root", str(root)],
                              capture_output=True, text=True)

    def test_committed_images_are_what_the_generator_makes(self):
        result = self.run_check(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_check_names_a_stale_image_and_a_stray_one(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            shutil.copytree(RESOURCES, root / "resources")
            (root / "tools" / "artwork").mkdir(parents=True)
            shutil.copy(ROOT / "tools" / "artwork" / "contact-sheet.png", root / "tools" / "artwork")
            stale = next((root / "resources").glob("149-*.png"))
            surface = cairo.ImageSurface.create_from_png(str(stale))
            ctx = cairo.Context(surface)
            ctx.set_source_rgb(1, 0, 1)
            ctx.rectangle(3, 3, 1, 1)
            ctx.fill()
            surface.write_to_png(str(stale))
            shutil.copy(stale, root / "resources" / "999-stray.png")
            result = self.run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("differs: resources/%s" % stale.name, result.stdout)
            self.assertIn("resources/999-stray.png", result.stdout)
            self.assertEqual(result.stdout.count("differs"), 1, result.stdout)


if __name__ == "__main__":
    unittest.main()
