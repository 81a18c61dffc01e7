#!/usr/bin/env python3
"""Draws the demo game's pictures (our own, made from arithmetic) as BMP files.

    python3 tools/demo-art/make_art.py [OUT_DIR]      (default: demo/art)

Python standard library only. Backgrounds are 800 x 600; characters are Alpha strips (colour
half, mask half: 0 opaque, 255 clear); sprites use colour keys, cells and masks.
"""
import math
import os
import struct
import sys


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y counted from the top; written bottom-up, 24 bits."""
    stride = (width * 3 + 3) // 4 * 4
    pad = b"\0" * (stride - width * 3)
    out = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        out += row + pad
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(out), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(out), 0, 0, 54) + info + bytes(out))


def clamp(v):
    return max(0, min(255, int(v)))


def mix(a, b, t):
    return tuple(clamp(a[i] + (b[i] - a[i]) * t) for i in range(3))


def meadow(x, y):
    """A day sky over two rolling hills."""
    sky = mix((90, 150, 230), (200, 225, 250), y / 600)
    sun = math.hypot(x - 620, y - 130)
    if sun < 60:
        return (255, 240, 170)
    if sun < 90:
        sky = mix((255, 240, 170), sky, (sun - 60) / 30)
    far = 400 + 30 * math.sin(x / 90) + 15 * math.sin(x / 37)
    near = 470 + 40 * math.sin(x / 150 + 1.3)
    if y > near:
        return mix((70, 150, 60), (40, 100, 40), (y - near) / 200)
    if y > far:
        return mix((120, 180, 110), (90, 150, 90), (y - far) / 100)
    return sky


def night(x, y):
    """A night sky with a moon and a town line."""
    sky = mix((10, 15, 50), (50, 40, 90), y / 600)
    if math.hypot(x - 180, y - 140) < 45 and math.hypot(x - 200, y - 130) >= 40:
        return (240, 240, 210)
    if (x * 7919 + y * 104729) % 997 == 0 and y < 380:
        return (255, 255, 255)
    roof = 430 + ((x // 60) % 4) * 25 - (20 if (x // 30) % 5 == 2 else 0)
    if y > roof:
        lit = (x // 12) % 3 == 0 and (y // 14) % 3 == 1 and y < 560
        return (230, 200, 90) if lit else (25, 25, 35)
    return sky


def character(colour, hair, width=200, height=400):
    """A simple standing figure: head, body; right half of the strip is its mask."""
    cx = width / 2

    def inside(x, y):
        head = math.hypot(x - cx, y - 80) - 55
        body_w = 40 + (y - 140) * 0.25
        body = max(abs(x - cx) - body_w, 140 - y, y - (height - 2))
        return min(head, body)  # negative inside, distance outside

    def pixel(x, y):
        if x >= width:  # mask half
            d = inside(x - width, y)
            return (clamp(255 * (d + 1) / 2),) * 3 if -1 < d < 1 else ((0, 0, 0) if d <= -1 else (255, 255, 255))
        if math.hypot(x - cx, y - 80) < 56:
            if y < 70 and math.hypot(x - cx, y - 80) > 30:
                return hair
            eye = min(math.hypot(x - cx + 18, y - 85), math.hypot(x - cx - 18, y - 85))
            return (40, 30, 30) if eye < 6 else (250, 220, 200)
        shade = 0.75 + 0.25 * math.cos((x - cx) / width * math.pi)
        return tuple(clamp(c * shade) for c in colour)
    return width * 2, height, pixel


def star(size=48):
    """A five-pointed star on a magenta key."""
    c = size / 2

    def pixel(x, y):
        a = math.atan2(y - c, x - c)
        r = math.hypot(x - c, y - c)
        edge = c * (0.55 + 0.45 * abs(math.cos(2.5 * a)))
        return (255, 215, 40) if r < edge * 0.9 else (255, 0, 255)
    return size, size, pixel


def sparkle(cells=4, size=32):
    """An animation strip: a glint growing and shrinking over `cells` cells, black key corner."""
    def pixel(x, y):
        k, lx = divmod(x, size)
        r = [4, 9, 14, 9][k % 4]
        d = min(abs(lx - size / 2), abs(y - size / 2))
        on = d < 2 and math.hypot(lx - size / 2, y - size / 2) < r
        return (255, 255, 220) if on else (0, 0, 0)
    return size * cells, size, pixel


def radial_mask(size=128):
    """A soft radial mask for the mask wipes: dark in the middle, bright at the edges."""
    c = size / 2
    return size, size, lambda x, y: (clamp(255 * math.hypot(x - c, y - c) / (c * 1.42)),) * 3


def dusk(x, y):
    """The title screen: a dusk sky fading into a dark sea, a few early stars, a lighthouse."""
    horizon = 380
    if y < horizon:
        sky = mix((20, 24, 70), (230, 130, 90), (y / horizon) ** 2)
        if ((x * 73856093) ^ (y * 19349663)) % 1201 == 0 and y < 220:
            return (255, 250, 230)
        tower = abs(x - 640) < 10 - (horizon - y) * 0.02 and y > 250
        if tower:
            return (30, 25, 40)
        beam = 250 < y < 262 and x < 640 and abs((y - 256) * 9) < (640 - x) * 0.3 + 6
        return mix(sky, (255, 240, 190), 0.55) if beam else sky
    shimmer = 0.5 + 0.5 * math.sin(x / 23 + y * 1.7) * math.sin(y / 9)
    return mix((30, 35, 80), (70, 60, 100), shimmer * (1 - (y - horizon) / 220))


def plate(width=240, height=56):
    """A title button: two cells, at rest and lit under the pointer; magenta corners are clear."""
    def pixel(x, y):
        lit, lx = divmod(x, width)
        r = 14  # corner radius
        cx = min(max(lx, r), width - 1 - r)
        cy = min(max(y, r), height - 1 - r)
        d = math.hypot(lx - cx, y - cy)
        if d > r:
            return (255, 0, 255)
        edge = min(lx, width - 1 - lx, y, height - 1 - y) < 3 or d > r - 3
        if lit:
            return (255, 225, 150) if edge else mix((120, 90, 60), (60, 40, 40), y / height)
        return (150, 150, 190) if edge else mix((40, 45, 90), (20, 22, 50), y / height)
    return width * 2, height, pixel


def platform(x, y):
    """The station at night: a roof with lamps, a sign board, a bench, the platform and the rails."""
    sky = mix((8, 12, 40), (40, 35, 80), y / 600)
    if (x * 7919 + y * 104729) % 1499 == 0 and 70 < y < 330:
        sky = (230, 230, 255)
    lamp = math.hypot(x - 610, y - 120)
    glow = max(0.0, 1 - lamp / 170)
    if y < 56:  # the roof, with a lamp under it every 200 pixels
        bulb = math.hypot((x % 200) - 100, y - 48)
        return (255, 236, 170) if bulb < 7 else mix((30, 28, 40), (50, 45, 60), y / 56)
    if abs(x - 610) < 5 and 120 < y < 450:  # the lamp post
        return (60, 60, 70)
    if lamp < 16:
        return (255, 245, 200)
    if 440 <= x <= 600 and 190 <= y <= 246:  # the sign board (its name is a string sprite)
        edge = x < 446 or x > 594 or y < 196 or y > 240
        return (40, 50, 80) if edge else (236, 238, 244)
    if (abs(x - 460) < 3 or abs(x - 580) < 3) and 246 < y < 300:
        return (40, 50, 80)
    if 110 <= x <= 330 and 392 <= y <= 404:  # the bench seat and back
        return (120, 80, 50)
    if 110 <= x <= 330 and 360 <= y <= 372:
        return (110, 72, 45)
    if (abs(x - 130) < 4 or abs(x - 310) < 4) and 360 < y < 440:
        return (70, 60, 60)
    if y >= 440:
        if y < 452:
            return (200, 190, 120)  # the yellow edge line
        if y < 500:
            return mix((90, 90, 100), (60, 60, 70), (y - 452) / 48)
        rail = abs(y - 540) < 3 or abs(y - 580) < 3
        sleeper = (x // 40) % 2 == 0 and 530 < y < 590
        return (170, 170, 180) if rail else ((70, 55, 45) if sleeper else (35, 32, 38))
    return mix(sky, (255, 230, 160), glow * 0.6)


def dawn(x, y):
    """The same town at sunrise: the sky warming from the horizon, the sun just over the roofs."""
    horizon = 430
    sky = mix((60, 80, 160), (255, 170, 120), (y / horizon) ** 1.6)
    sun = math.hypot(x - 400, y - 400)
    if sun < 70:
        sky = (255, 235, 170)
    elif sun < 140:
        sky = mix((255, 235, 170), sky, (sun - 70) / 70)
    roof = 420 + ((x // 60) % 4) * 20 - (20 if (x // 30) % 5 == 2 else 0)
    if y > roof and y < 480:
        lit = (x // 12) % 3 == 0 and (y // 14) % 3 == 1
        return (250, 200, 120) if lit else (70, 50, 80)
    if y >= 480:
        if y < 492:
            return (220, 200, 120)
        return mix((150, 130, 130), (100, 90, 100), (y - 492) / 108)
    return sky


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "demo", "art")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "meadow.bmp": (800, 600, meadow),
        "night.bmp": (800, 600, night),
        "aoi.bmp": character((60, 90, 200), (40, 30, 20)),
        "beni.bmp": character((200, 60, 70), (120, 60, 20)),
        "star.bmp": star(),
        "sparkle.bmp": sparkle(),
        "radial.bmp": radial_mask(),
        "dusk.bmp": (800, 600, dusk),
        "plate.bmp": plate(),
        "platform.bmp": (800, 600, platform),
        "dawn.bmp": (800, 600, dawn),
    }
    for name, (w, h, pixel) in pictures.items():
        path = os.path.join(out, name)
        if not os.path.exists(path):
            write_bmp(path, w, h, pixel)
    print(f"demo pictures in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
