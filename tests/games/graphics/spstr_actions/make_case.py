#!/usr/bin/env python3
"""Writes this case's pictures, script and expected frames from the picture model
(../picture_model.py): a sprite action string hides one sprite, moves another and turns a third
to its second cell."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_model as pm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 320, 240
red = [[[220, 40, 40]] * 20 for _ in range(10)]
green = [[[40, 200, 60]] * 16 for _ in range(16)]
cells = [[[30, 30, 230]] * 12 + [[250, 250, 40]] * 12 for _ in range(12)]


def main():
    game, frames = os.path.join(HERE, "game"), os.path.join(HERE, "expected", "frames")
    os.makedirs(game, exist_ok=True)
    os.makedirs(frames, exist_ok=True)
    pm.write_bmp(os.path.join(game, "red.bmp"), red)
    pm.write_bmp(os.path.join(game, "green.bmp"), green)
    pm.write_bmp(os.path.join(game, "cells.bmp"), cells)
    script = """;mode320
*define
game
*start
lsp 1,":c;red.bmp",10,10
lsp 2,":c;green.bmp",100,10
lsp 3,":c/2,0,3;cells.bmp",200,10
print 1
wait 1000
spstr "C1 M2,50,60 p3,1"
print 1
wait 1000
end
"""
    with open(os.path.join(game, "0.txt"), "w", newline="\r\n") as f:
        f.write(script)
    with open(os.path.join(HERE, "timeline.txt"), "w") as f:
        f.write("1000 snap before\n2000 snap after\n")
    before = pm.blank(W, H)
    pm.sprite(before, red, 10, 10)
    pm.sprite(before, green, 100, 10)
    pm.sprite(before, [r[:12] for r in cells], 200, 10)
    pm.write_png(os.path.join(frames, "before.png"), before)
    after = pm.blank(W, H)
    pm.sprite(after, green, 50, 60)
    pm.sprite(after, [r[12:] for r in cells], 200, 10)
    pm.write_png(os.path.join(frames, "after.png"), after)
    pm.write_png(os.path.join(frames, "exit.png"), after)


if __name__ == "__main__":
    main()
