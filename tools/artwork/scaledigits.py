"""Narrow 7-row figures for the meter scales, where three 5-pixel cells would touch the ticks."""

import canvas

DIGITS = {
    "0": ".##.|#..#|#..#|#..#|#..#|#..#|.##.",
    "1": ".#.|##.|.#.|.#.|.#.|.#.|###",
    "2": ".##.|#..#|...#|..#.|.#..|#...|####",
    "3": "###.|...#|...#|.##.|...#|...#|###.",
    "4": "..#.|.##.|#.#.|#.#.|####|..#.|..#.",
    "5": "####|#...|###.|...#|...#|#..#|.##.",
    "6": ".##.|#...|#...|###.|#..#|#..#|.##.",
    "7": "####|...#|..#.|..#.|.#..|.#..|.#..",
    "8": ".##.|#..#|#..#|.##.|#..#|#..#|.##.",
    "9": ".##.|#..#|#..#|.###|...#|...#|.##.",
    "-": "...|...|...|###|...|...|...",
    "+": "...|...|.#.|###|.#.|...|...",
}
HEIGHT = 7
SPACING = 1


def _rows(char):
    return DIGITS[char].split("|")


def text_width(text):
    return sum(len(_rows(c)[0]) for c in text) + SPACING * (len(text) - 1)


def draw_centred(ctx, text, centre_x, middle_row, rgb):
    """Figures with their middle row on middle_row, centred on centre_x."""
    x = int(centre_x - text_width(text) / 2.0 + 0.5)
    top = middle_row - HEIGHT // 2
    for char in text:
        rows = _rows(char)
        for r, row in enumerate(rows):
            for c, ink in enumerate(row):
                if ink == "#":
                    canvas.fill_rect(ctx, x + c, top + r, 1, 1, rgb)
        x += len(rows[0]) + SPACING
