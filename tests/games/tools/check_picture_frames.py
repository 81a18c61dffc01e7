#!/usr/bin/env python3
"""Checks the expected frames of the picture cases against values worked out by hand from the
pictures (make_picture_cases.py) and the blending rules: mul(a, b) = a * b // 255.

The game runner compares runs with these frames byte for byte; this script makes sure the frames
themselves are right, so a regenerated golden file cannot hide a wrong result.
"""
import os
import sys

from bmp_writer import read_png

HERE = os.path.dirname(os.path.abspath(__file__))
GAMES = os.path.dirname(HERE)
failures = []


def mul(a, b):
    return a * b // 255


def frame(case, name):
    return read_png(os.path.join(GAMES, case, "expected", "frames", name + ".png"))[2]


def expect(case, name, probes):
    rows = frame(case, name)
    for (x, y), want in probes.items():
        got = rows[y][x]
        if got != tuple(want):
            failures.append(f"{case}/{name} at ({x},{y}): {got}, expected {tuple(want)}")


def check_layers():
    c = "graphics/layers_and_keys"
    bg, black, yellow = (40, 80, 120), (0, 0, 0), (250, 250, 0)
    red, green, blue = (200, 30, 30), (30, 200, 30), (30, 30, 200)
    common = {
        (0, 0): black, (145, 110): bg,            # a 40 x 30 background centred on black
        (11, 11): black, (15, 15): yellow,        # top-left corner key
        (12, 45): (255, 255, 255),                # mask 0: the colour
        (22, 45): (mul(255, 127),) * 3,           # mask 128: mul(255, 127) + mul(0, 128)
        (32, 45): black,                          # mask 255: clear
        (105, 35): (mul(255, 128), 0, 0),         # alpha 128 over black
        (135, 195): (120, 120, 120),              # below the characters (humanz 20)
        (141, 220): black,                        # the characters' key border
        (160, 200): black,                        # r keys on its top-right corner, not its black top-left
        (171, 230): blue,
    }
    expect(c, "layers", {**common, (105, 15): (255, 0, 0), (145, 230): red, (155, 230): green,
                         (165, 230): blue, (150, 212): yellow})
    # humanorder LCR: l on top, then c, then r.
    expect(c, "order", {**common, (155, 230): red, (165, 230): green, (175, 230): blue})
    expect(c, "cell", {**common, (105, 15): (0, 255, 0)})
    # cell 5 of 3 draws the last cell; the key sprite at alpha 128 over l's red.
    expect(c, "clamped", {(105, 15): (0, 0, 255),
                          (150, 212): tuple(mul(s, 128) + mul(d, 127) for s, d in zip(yellow, red))})
    expect(c, "exit", {(145, 110): bg, (150, 212): black, (105, 15): black})


def check_filters():
    c = "graphics/monocro_and_nega"
    bg, sp = (32, 64, 96), (30, 60, 90)
    tint = (255, 192, 128)

    def mono(p):
        g = sum(p) // 3
        return tuple(mul(g, t) for t in tint)

    def inv(p):
        return tuple(255 - v for v in p)

    for name, f in [("plain", lambda p: p), ("monocro", mono), ("nega1", lambda p: mono(inv(p))),
                    ("nega2", lambda p: inv(mono(p))), ("nega2_only", inv)]:
        expect(c, name, {(5, 5): f(bg), (30, 30): f(sp)})


def blend_levels(rows, new, old):
    """The levels a (one per byte parity) for which every byte is mul(new, a) + mul(old, 255 - a)."""
    levels = {}
    for x in range(len(rows[0])):
        for ch in range(3):
            got = rows[0][x][ch]
            # Bytes are stored blue, green, red: the parity is of the stored index.
            parity = (x * 3 + (2 - ch)) % 2
            fits = {a for a in range(256) if mul(new[ch], a) + mul(old[ch], 255 - a) == got}
            levels[parity] = levels.get(parity, set(range(256))) & fits
    return levels


def check_effects():
    c = "graphics/effect_frames"
    red, blue, green, yellow = (255, 0, 0), (0, 0, 255), (0, 255, 0), (255, 255, 0)
    for name in ["crossfade_half", "crossfade_late"]:
        rows = frame(c, name)
        levels = blend_levels(rows, blue, red)
        if any(not v or max(v) in (0, 255) for v in levels.values()):
            failures.append(f"{c}/{name}: not one cross-fade level per byte parity: {levels}")
        if any(rows[y] != rows[0] for y in range(len(rows))):
            failures.append(f"{c}/{name}: rows differ")
    # Mask wipe over a 64-column ramp (mask 4 x column): the new colour exactly where mask <= t.
    rows = frame(c, "mask_wipe")
    done = [rows[0][x] == green for x in range(64)]
    t = sum(done)
    if done != [x < t for x in range(64)] or not 0 < t < 64:
        failures.append(f"{c}/mask_wipe: not a threshold of the ramp: {done}")
    if any(rows[0][x] != rows[0][x % 64] for x in range(len(rows[0]))):
        failures.append(f"{c}/mask_wipe: the mask is not tiled")
    # Blinds from the top (type 4): after k of 16 steps, the rows with y % 16 < k.
    rows = frame(c, "blinds")
    k = sum(rows[y][0] == yellow for y in range(16))
    if not 0 < k < 16 or any((rows[y][x] == yellow) != (y % 16 < k) for y in range(len(rows)) for x in (0, 100, 319)):
        failures.append(f"{c}/blinds: not {k} steps of the blinds")
    # Mosaic out on a 320-wide screen ends with blocks of 80 anchored at the bottom-left corner:
    # the block over the red 10 x 10 dot at (0, 70) takes the colour of its pixel (0, 79).
    expect(c, "mosaic_out_end", {(0, 0): red, (79, 0): red, (79, 79): red, (80, 79): yellow, (0, 80): yellow})
    expect(c, "sharp_again", {(0, 70): red, (9, 79): red, (10, 79): yellow, (0, 69): yellow})


def check_animation():
    c = "graphics/cells_animate_while_waiting"
    cells = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
    shown = {}
    for name in ["t560", "t700", "t900", "t1200", "t1500", "exit"]:
        rows = frame(c, name)
        for n, x0 in ((1, 10), (2, 40), (3, 70)):
            area = {rows[y][x] for y in range(10, 20) for x in range(x0, x0 + 10)}
            if len(area) != 1 or next(iter(area)) not in cells:
                failures.append(f"{c}/{name}: sprite {n} does not show one whole cell: {area}")
            shown.setdefault(n, []).append(cells.index(next(iter(area))))
    if len(set(shown[1])) < 2:
        failures.append(f"{c}: the wrapping sprite never moved: {shown[1]}")
    # Loop mode 1 stops on the last cell: 0 -> 1 -> 2 after two 100 ms delays, then stays.
    if shown[3][0] != 0 or shown[3][2:] != [2, 2, 2, 2]:
        failures.append(f"{c}: the stopping sprite went {shown[3]}")
    # Ping-pong with delays 50, 300, 100: 0 -> 1 at once, 1 for 300 ms, 2 for 100 ms, back to 1.
    if shown[2][:4] != [1, 1, 2, 1]:
        failures.append(f"{c}: the ping-pong sprite went {shown[2]}")


if __name__ == "__main__":
    check_animation()
    check_layers()
    check_filters()
    check_effects()
    for f in failures:
        print("FAIL", f)
    print("picture frames:", "ok" if not failures else f"{len(failures)} failures")
    sys.exit(1 if failures else 0)
