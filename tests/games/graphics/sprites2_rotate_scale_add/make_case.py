#!/usr/bin/env python3
"""Writes this case's pictures, script and expected frames. The frames come from the picture
model (../picture_model.py), not from the engine: run this after changing the scene."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_model as pm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 320, 240
BG = (32, 64, 96)

# Every pixel of the test card says where it came from: red = 6 x column, green = 8 x row.
card = [[[x * 6, y * 8, 200] for x in range(40)] for y in range(30)]
# An Alpha picture: colour half orange, mask half a horizontal ramp (0 opaque at the left).
spot_colour = [[[250, 120 + y * 4, 20] for x in range(20)] for y in range(20)]
spot_mask = [[[x * 13] * 3 for x in range(20)] for y in range(20)]
# A keyed picture (its top-left pixel, magenta, is the key): a cross on magenta.
keyed = [[[60, 220, 90] if (x in (7, 8) or y in (7, 8)) else [255, 0, 255] for x in range(16)] for y in range(16)]

# (slot, command, tag, picture, mode, centre x, centre y, scale x, scale y, rotation, alpha)
SPRITES = [
    (0, "lsp2", ":c;card.bmp", card, "copy", 50, 45, 100, 100, 0, None),
    (1, "lsp2", ":c;card.bmp", card, "copy", 130, 50, 100, 100, 90, None),
    (2, "lsp2", ":c;card.bmp", card, "copy", 220, 60, 150, 150, 45, None),
    (3, "lsp2", ":c;card.bmp", card, "copy", 290, 40, 50, 75, -30, None),
    (4, "lsp2add", ":c;card.bmp", card, "copy", 60, 150, 200, 120, 0, 128),
    (5, "lsp2", ":a;spot.bmp", (spot_colour, spot_mask), "alpha", 160, 150, 120, 120, 30, 200),
    (6, "lsp2add", ":a;spot.bmp", (spot_colour, spot_mask), "alpha", 175, 165, 100, 100, 0, None),
    (7, "lsp2", "keyed.bmp", keyed, "leftup", 250, 150, 300, 200, 180, None),
    (8, "lsp2", ":c;card.bmp", card, "copy", 5, 235, 100, 100, 10, None),
    (9, "lsp2", ":c;card.bmp", card, "copy", 300, 200, 0, 100, 0, None),  # scale 0: nothing
    (10, "lsph2", ":c;card.bmp", card, "copy", 160, 60, 100, 100, 0, None),  # hidden
]


def scene(frame, sprites):
    # Drawn from 255 down to 0: lower numbers end up on top.
    for s in sorted(sprites, key=lambda s: -s[0]):
        slot, cmd, _tag, pic, mode, cx, cy, sx, sy, rot, alpha = s
        if cmd.startswith("lsph"):
            continue
        pm.sprite2(frame, pic, cx, cy, sx, sy, rot, 255 if alpha is None else alpha, cmd.endswith("add"), mode)


def main():
    game = os.path.join(HERE, "game")
    frames = os.path.join(HERE, "expected", "frames")
    os.makedirs(game, exist_ok=True)
    os.makedirs(frames, exist_ok=True)
    pm.write_bmp(os.path.join(game, "card.bmp"), card)
    pm.write_bmp(os.path.join(game, "spot.bmp"), [a + b for a, b in zip(spot_colour, spot_mask)])
    pm.write_bmp(os.path.join(game, "keyed.bmp"), keyed)

    lines = [";mode320", "*define", "game", "*start", "bg #204060,1"]
    for slot, cmd, tag, _pic, _mode, cx, cy, sx, sy, rot, alpha in SPRITES:
        extra = "" if alpha is None else f",{alpha}"
        lines.append(f'{cmd} {slot},"{tag}",{cx},{cy},{sx},{sy},{rot}{extra}')
    lines += ["print 1", "wait 1000"]
    # Second picture: moves and turns by the relative and absolute forms, a slot shown and one
    # hidden, a slot emptied.
    lines += ["msp2 0,10,5,0,0,-30", "amsp2 1,130,60,50,150,400", "vsp2 10,1", "vsp2 4,0", "csp2 2",
              "msp2 3,0,0,0,0,400", "print 1", "wait 1000",
              "allsp2hide", "print 1", "wait 1000", "allsp2resume", "csp2 -1", "print 1", "wait 1000", "end"]
    with open(os.path.join(game, "0.txt"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")

    first = pm.blank(W, H, BG)
    scene(first, SPRITES)
    pm.write_png(os.path.join(frames, "first.png"), first)

    moved = {s[0]: list(s) for s in SPRITES}
    moved[0][5] += 10; moved[0][6] += 5; moved[0][9] = 330  # 0 - 30, brought into 0 ... 359
    moved[1][5:10] = [130, 60, 50, 150, 40]                   # 400 - 360
    moved[10][1] = "lsp2"                                     # shown now
    moved[4][1] = "lsph2add"                                  # hidden now
    del moved[2]
    moved[3][9] = 370 - 360                                   # -30 + 400 = 370, then - 360
    second = pm.blank(W, H, BG)
    scene(second, [tuple(v) for v in moved.values()])
    pm.write_png(os.path.join(frames, "second.png"), second)

    pm.write_png(os.path.join(frames, "hidden.png"), pm.blank(W, H, BG))
    pm.write_png(os.path.join(frames, "emptied.png"), pm.blank(W, H, BG))
    pm.write_png(os.path.join(frames, "exit.png"), pm.blank(W, H, BG))
    with open(os.path.join(HERE, "timeline.txt"), "w") as f:
        f.write("# the run starts at about 505 ms; each wait 1000 holds a picture for a second\n"
                "1000 snap first\n2000 snap second\n3000 snap hidden\n4000 snap emptied\n")


if __name__ == "__main__":
    main()
