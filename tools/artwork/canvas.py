"""Small drawing helpers over cairo image surfaces: crisp fills and lines, crops, strips, PNG I/O."""

import io
import math

import cairo
import numpy as np


def new_surface(width, height, alpha=False):
    fmt = cairo.FORMAT_ARGB32 if alpha else cairo.FORMAT_RGB24
    return cairo.ImageSurface(fmt, width, height)


def context(surface):
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GRAY)
    return ctx


def set_colour(ctx, rgb, alpha=1.0):
    ctx.set_source_rgba(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, alpha)


def fill_rect(ctx, x, y, w, h, rgb, alpha=1.0):
    """Fills whole pixels x..x+w-1, y..y+h-1."""
    set_colour(ctx, rgb, alpha)
    ctx.rectangle(x, y, w, h)
    ctx.fill()


def frame_rect(ctx, x, y, w, h, rgb, alpha=1.0):
    """A one-pixel outline on the outermost pixels of the area x..x+w-1, y..y+h-1."""
    set_colour(ctx, rgb, alpha)
    ctx.set_line_width(1.0)
    ctx.rectangle(x + 0.5, y + 0.5, w - 1, h - 1)
    ctx.stroke()


def hline(ctx, x0, x1, y, rgb, alpha=1.0):
    """Pixels x0..x1-1 of row y."""
    fill_rect(ctx, x0, y, x1 - x0, 1, rgb, alpha)


def vline(ctx, x, y0, y1, rgb, alpha=1.0):
    """Pixels y0..y1-1 of column x."""
    fill_rect(ctx, x, y0, 1, y1 - y0, rgb, alpha)


def rounded_rect_path(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def key(ctx, x, y, w, h, face, edge):
    """A flat key: a one-pixel edge with cut corners around a face."""
    fill_rect(ctx, x + 1, y, w - 2, h, edge)
    fill_rect(ctx, x, y + 1, w, h - 2, edge)
    fill_rect(ctx, x + 1, y + 1, w - 2, h - 2, face)


def polygon(ctx, points, rgb, alpha=1.0):
    set_colour(ctx, rgb, alpha)
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.fill()


def paste(ctx, surface, x, y):
    ctx.set_source_surface(surface, x, y)
    ctx.paint()


def crop(surface, rect, alpha=False):
    """A new surface holding the window area rect = (left, top, right, bottom) of surface."""
    left, top, right, bottom = rect
    out = new_surface(right - left, bottom - top, alpha)
    ctx = cairo.Context(out)
    ctx.set_source_surface(surface, -left, -top)
    ctx.paint()
    return out


def strip(frames, alpha=False):
    """Frames of equal size stacked top to bottom."""
    width = frames[0].get_width()
    height = frames[0].get_height()
    out = new_surface(width, height * len(frames), alpha)
    ctx = cairo.Context(out)
    ctx.set_operator(cairo.OPERATOR_SOURCE)
    for i, frame in enumerate(frames):
        assert frame.get_width() == width and frame.get_height() == height
        ctx.set_source_surface(frame, 0, i * height)
        ctx.rectangle(0, i * height, width, height)
        ctx.fill()
    return out


def png_bytes(surface):
    buf = io.BytesIO()
    surface.write_to_png(buf)
    return buf.getvalue()


def rgba(surface):
    """Pixels as an H x W x 4 uint8 array (R, G, B, A), not premultiplied."""
    surface.flush()
    h, w = surface.get_height(), surface.get_width()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, surface.get_stride())
    bgra = data[:, : w * 4].reshape(h, w, 4).astype(np.uint32)
    if surface.get_format() == cairo.FORMAT_RGB24:
        a = np.full((h, w), 255, np.uint32)
    else:
        a = bgra[:, :, 3]
    out = np.zeros((h, w, 4), np.uint8)
    safe = np.maximum(a, 1)
    for dst, src in ((0, 2), (1, 1), (2, 0)):
        c = bgra[:, :, src]
        out[:, :, dst] = np.where(a == 0, 0, np.minimum(255, (c * 255 + safe // 2) // safe))
    out[:, :, 3] = a
    return out


def from_mask(mask):
    """An A8 surface from an H x W array of coverage 0..255."""
    h, w = mask.shape
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
    buf = np.zeros((h, stride), np.uint8)
    buf[:, :w] = mask
    return cairo.ImageSurface.create_for_data(bytearray(buf.tobytes()), cairo.FORMAT_A8, w, h, stride)


def over_ground(ground, draw, alpha=False):
    """A new surface the size of ground, starting as a copy of it, with draw(ctx, w, h) on top."""
    w, h = ground.get_width(), ground.get_height()
    surface = new_surface(w, h, alpha)
    ctx = context(surface)
    paste(ctx, ground, 0, 0)
    draw(ctx, w, h)
    return surface
