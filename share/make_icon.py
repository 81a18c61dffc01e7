#!/usr/bin/env python3
"""Draws Talemill's icon: a mill wheel over a text window with three lines and a click-wait mark.

make_icon.py OUT_DIR writes talemill.svg and talemill-48.png, -128.png, -256.png. The SVG and the
PNGs come from the same list of shapes (in a 256 x 256 space); the PNGs are rasterised here with
4 x 4 samples a pixel, so the build needs nothing but Python.
"""
import math
import os
import struct
import sys
import zlib

INDIGO = (0x2B, 0x3A, 0x67)
PAPER = (0xF4, 0xEF, 0xE4)
AMBER = (0xF2, 0xB8, 0x4B)
WHEEL_CENTRE = (128.0, 92.0)
SPOKES = 8


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    svg = f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}"'
    return inside, svg


def ring(cx, cy, r_in, r_out):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        return r_in * r_in <= d <= r_out * r_out
    mid, width = (r_in + r_out) / 2, r_out - r_in
    svg = f'<circle cx="{cx}" cy="{cy}" r="{mid}" fill="none" stroke-width="{width}"'
    return inside, svg


def disc(cx, cy, r):
    def inside(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside, f'<circle cx="{cx}" cy="{cy}" r="{r}"'


def bar(ax, ay, bx, by, half_width):
    """A segment with square ends (a spoke)."""
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length

    def inside(x, y):
        along = (x - ax) * ux + (y - ay) * uy
        across = -(x - ax) * uy + (y - ay) * ux
        return 0.0 <= along <= length and abs(across) <= half_width
    svg = (f'<line x1="{ax:.2f}" y1="{ay:.2f}" x2="{bx:.2f}" y2="{by:.2f}" '
           f'stroke-width="{2 * half_width}"')
    return inside, svg


def triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        s1, s2, s3 = side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    svg = '<polygon points="' + " ".join(f"{x},{y}" for x, y in points) + '"'
    return inside, svg


def shapes():
    """Back to front: (test, svg element start, colour, stroked)."""
    cx, cy = WHEEL_CENTRE
    out = [(rounded_rect(8, 8, 248, 248, 40), INDIGO, False),
           (ring(cx, cy, 44, 56), AMBER, True),
           (disc(cx, cy, 12), AMBER, False)]
    for k in range(SPOKES):
        a = 2 * math.pi * k / SPOKES + math.pi / SPOKES
        out.append((bar(cx + 10 * math.cos(a), cy + 10 * math.sin(a),
                        cx + 46 * math.cos(a), cy + 46 * math.sin(a), 3.5), AMBER, True))
    out += [(rounded_rect(28, 140, 228, 228, 14), PAPER, False),
            (rounded_rect(48, 158, 190, 170, 6), INDIGO, False),
            (rounded_rect(48, 180, 208, 192, 6), INDIGO, False),
            (rounded_rect(48, 202, 150, 214, 6), INDIGO, False),
            (triangle([(162, 202), (178, 202), (170, 214)]), AMBER, False)]
    return out


def hex_colour(c):
    return "#%02x%02x%02x" % c


def write_svg(path):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
             '  <title>Talemill</title>']
    for (_, element), colour, stroked in shapes():
        paint = f'stroke="{hex_colour(colour)}"' if stroked else f'fill="{hex_colour(colour)}"'
        lines.append(f"  {element} {paint}/>")
    lines.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def render(size, samples=4):
    scale = 256.0 / size
    layers = shapes()
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(samples):
                y = (py + (sy + 0.5) / samples) * scale
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    colour = None
                    for (inside, _), c, _ in layers:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        r, g, b, covered = r + colour[0], g + colour[1], b + colour[2], covered + 1
            if covered:
                row += bytes((r // covered, g // covered, b // covered, covered * 255 // (samples * samples)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(render(size), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_svg(os.path.join(out, "talemill.svg"))
    for size in (48, 128, 256):
        write_png(os.path.join(out, f"talemill-{size}.png"), size)


if __name__ == "__main__":
    main()
