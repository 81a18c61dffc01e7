#!/usr/bin/env python3
"""Writes the pictures of the picture test cases into their game folders.

Run from anywhere: python3 tests/games/tools/make_picture_cases.py
Every picture is small and flat so that expected pixels follow from simple arithmetic
(see check_picture_frames.py, which checks the expected frames against it).
"""
import os

from bmp_writer import write_bmp

HERE = os.path.dirname(os.path.abspath(__file__))
GAMES = os.path.dirname(HERE)

MAGENTA = (255, 0, 255)


def game(case):
    path = os.path.join(GAMES, case, "game")
    os.makedirs(path, exist_ok=True)
    return path


def solid(colour):
    return lambda x, y: colour


def keyed(w, h, inner, key, border=2):
    return lambda x, y: key if x < border or y < border or x >= w - border or y >= h - border else inner


def layers():
    g = game("graphics/layers_and_keys")
    write_bmp(os.path.join(g, "bg.bmp"), 40, 30, solid((40, 80, 120)))
    # Characters: key colour from the top-left corner (l, c) or the top-right corner (r).
    write_bmp(os.path.join(g, "chl.bmp"), 20, 40, keyed(20, 40, (200, 30, 30), MAGENTA))
    write_bmp(os.path.join(g, "chc.bmp"), 20, 40, keyed(20, 40, (30, 200, 30), MAGENTA))
    # Right character: top-left corner black (not the key), top-right corner the key.
    write_bmp(os.path.join(g, "chr.bmp"), 20, 40,
              lambda x, y: (0, 0, 0) if (x, y) == (0, 0) else keyed(20, 40, (30, 30, 200), (0, 255, 255))(x, y))
    # A sprite keyed by #00ff00, a sprite behind the characters, an alpha sprite with three
    # mask bands: 0 (opaque), 128 (half), 255 (clear).
    write_bmp(os.path.join(g, "key.bmp"), 20, 20, keyed(20, 20, (250, 250, 0), (0, 255, 0), 4))
    write_bmp(os.path.join(g, "back.bmp"), 40, 12, solid((120, 120, 120)))
    write_bmp(os.path.join(g, "alpha.bmp"), 60, 10,
              lambda x, y: (255, 255, 255) if x < 30 else ((0, 0, 0), (128, 128, 128), (255, 255, 255))[(x - 30) // 10])
    # Cells: three 10 x 10 cells, red, green, blue.
    write_bmp(os.path.join(g, "cells.bmp"), 30, 10, lambda x, y: ((255, 0, 0), (0, 255, 0), (0, 0, 255))[x // 10])


def filters():
    g = game("graphics/monocro_and_nega")
    write_bmp(os.path.join(g, "sp.bmp"), 40, 40, solid((30, 60, 90)))


def effects():
    g = game("graphics/effect_frames")
    # A horizontal ramp mask: column x has mask value 4 x (0 ... 255 over 64 columns, tiled).
    write_bmp(os.path.join(g, "ramp.bmp"), 64, 8, lambda x, y: (x * 4, x * 4, x * 4))
    write_bmp(os.path.join(g, "dot.bmp"), 10, 10, solid((255, 0, 0)))


def animation():
    g = game("graphics/cells_animate_while_waiting")
    write_bmp(os.path.join(g, "cells.bmp"), 30, 10, lambda x, y: ((255, 0, 0), (0, 255, 0), (0, 0, 255))[x // 10])


if __name__ == "__main__":
    animation()
    layers()
    filters()
    effects()
