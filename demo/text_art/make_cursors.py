#!/usr/bin/env python3
"""Draws the demo's wait cursors: three 16 x 16 cells side by side, white on the magenta key.

cursor0.bmp (line wait) is a small triangle that bobs; cursor1.bmp (page wait) a square that
grows. Run from anywhere: the pictures are written next to the demo script.
"""
import os
import struct

SIZE = 16
CELLS = 3
KEY = (255, 0, 255)


def write_bmp(path, width, height, pixel):
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def triangle(cell, x, y):
    top = 3 + cell  # the triangle moves down a pixel a cell
    if top <= y < top + 8 and abs(x - 8) <= (top + 8 - y) // 2:
        return (255, 255, 255) if abs(x - 8) < (top + 8 - y) // 2 else (40, 40, 40)
    return KEY


def square(cell, x, y):
    half = 3 + 2 * cell
    if abs(x - 8) <= half and abs(y - 8) <= half:
        return (255, 255, 255) if abs(x - 8) < half and abs(y - 8) < half else (40, 40, 40)
    return KEY


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    for name, shape in (("cursor0.bmp", triangle), ("cursor1.bmp", square)):
        write_bmp(os.path.join(out, name), SIZE * CELLS, SIZE,
                  lambda x, y, s=shape: s(x // SIZE, x % SIZE, y))


if __name__ == "__main__":
    main()
