#!/usr/bin/python3
"""Draws every image of the editor and the preset strip into resources/NNN-role.png.

Usage (from anywhere, Debian's python3 with python3-cairo, python3-numpy and python3-freetype):
    /usr/bin/python3 tools/artwork/generate.py            # write resources/ and the contact sheet
    /usr/bin/python3 tools/artwork/generate.py --check    # exit 1 if a committed image differs

No random numbers; text comes from font files at fixed paths, rendered by FreeType with fixed
hinting, so the same Debian packages give the same pixels.
"""

import argparse
import io
import pathlib
import sys

import cairo
import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import canvas  # noqa: E402
import chassis  # noqa: E402
import contactsheet  # noqa: E402
import knobs  # noqa: E402
import lcdfont  # noqa: E402
import meters  # noqa: E402
import presetstrip  # noqa: E402
import selector_keys  # noqa: E402
import switches  # noqa: E402

ROOT = HERE.parents[1]


def build():
    """Every resource as {number: (role, surface)}."""
    background = chassis.background()
    images = {128: ("background", background)}
    for part in (knobs, switches, selector_keys, presetstrip):
        images.update(part.resources(background))
    images.update(meters.resources())
    images.update(lcdfont.resources())
    return images


def file_name(number, role):
    return "%03d-%s.png" % (number, role)


def outputs(images):
    """{path relative to root: surface} of every file the script owns."""
    files = {pathlib.Path("resources") / file_name(n, role): surface for n, (role, surface) in images.items()}
    files[pathlib.Path("tools/artwork/contact-sheet.png")] = contactsheet.sheet(images)
    return files


def pixels_of_png(data):
    return canvas.rgba(cairo.ImageSurface.create_from_png(io.BytesIO(data)))


def check(files, root):
    """Lines naming every owned file that is missing or differs in its pixels, and every stray PNG."""
    stale = []
    for rel, surface in sorted(files.items()):
        path = root / rel
        if not path.exists():
            stale.append("missing: %s" % rel)
            continue
        committed = pixels_of_png(path.read_bytes())
        made = pixels_of_png(canvas.png_bytes(surface))
        if committed.shape != made.shape or not np.array_equal(committed, made):
            stale.append("differs: %s" % rel)
    owned = {rel.name for rel in files if rel.parent == pathlib.Path("resources")}
    for path in sorted((root / "resources").glob("*.png")):
        if path.name not in owned:
            stale.append("not made by the script: resources/%s" % path.name)
    return stale


def write(files, root):
    (root / "resources").mkdir(exist_ok=True)
    for rel, surface in files.items():
        (root / rel).write_bytes(canvas.png_bytes(surface))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing; exit 1 on a difference")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="repository root (default: this checkout)")
    args = parser.parse_args(argv[1:])
    files = outputs(build())
    if args.check:
        stale = check(files, args.root)
        for line in stale:
            print(line)
        if stale:
            print("artwork is out of date: run /usr/bin/python3 tools/artwork/generate.py")
        return 1 if stale else 0
    write(files, args.root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
