#!/usr/bin/python3
"""Draws every image of the editor and the preset strip into resources/NNN-role.png.

Usage (from anywhere, Debian's python3 with python3-cairo, python3-numpy and python3-freetype):
    /usr/bin/python3 tools/artwork/generate.py            # write resources/ and the contact sheet
    /usr/bin/python3 tools/artwork/generate.py --check    # exit 1 if a committed image differs

No random numbers; text comes from font files at fixed paths, rendered by FreeType with fixed
hinting, so the same Debian packages give the same pixels.
"""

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
RESOURCES = ROOT / "resources"
CONTACT_SHEET = HERE / "contact-sheet.png"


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
    """{path: surface} of every file the script owns."""
    files = {RESOURCES / file_name(n, role): surface for n, (role, surface) in images.items()}
    files[CONTACT_SHEET] = contactsheet.sheet(images)
    return files


def check(files):
    stale = []
    for path, surface in sorted(files.items()):
        if not path.exists():
            stale.append("missing: %s" % path.relative_to(ROOT))
            continue
        with open(path, "rb") as f:
            committed = canvas.rgba(cairo.ImageSurface.create_from_png(f))
        made = canvas.rgba(cairo.ImageSurface.create_from_png(io.BytesIO(canvas.png_bytes(surface))))
        if committed.shape != made.shape or not np.array_equal(committed, made):
            stale.append("differs: %s" % path.relative_to(ROOT))
    owned = {p.name for p in files if p.parent == RESOURCES}
    for path in sorted(RESOURCES.glob("*.png")):
        if path.name not in owned:
            stale.append("not made by the script: %s" % path.relative_to(ROOT))
    return stale


def write(files):
    RESOURCES.mkdir(exist_ok=True)
    for path, surface in files.items():
        path.write_bytes(canvas.png_bytes(surface))


def main(argv):
    files = outputs(build())
    if "--check" in argv[1:]:
        stale = check(files)
        for line in stale:
            print(line)
        return 1 if stale else 0
    write(files)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
