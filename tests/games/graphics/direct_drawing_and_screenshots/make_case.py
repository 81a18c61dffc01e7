#!/usr/bin/env python3
"""Writes this case's pictures, script, expected frames and the screenshot file, all from the
picture model (../picture_model.py): drawing straight onto the screen, shown by `draw`, a
screenshot written as a BMP file, and the shown picture copied into the background."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_model as pm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 320, 240

background = [[[x * 255 // 319, y * 255 // 239, 128] for x in range(W)] for y in range(H)]
card = [[[x * 6, y * 8, 200] for x in range(40)] for y in range(30)]
spot_colour = [[[250, 120 + y * 4, 20] for x in range(20)] for y in range(20)]
spot_mask = [[[0 if (x - 10) ** 2 + (y - 10) ** 2 < 64 else 255] * 3 for x in range(20)] for y in range(20)]

SCRIPT = """;mode320
*define
game
*start
bg "bg.bmp",1
lsph 3,":c;card.bmp",0,0
lsph 4,":a;spot.bmp",0,0
drawclear
drawfill 0,0,128
drawsp 3,0,128,10,10
drawsp2 3,0,200,160,120,150,150,30
drawsp3 4,0,255,250,60,1000,500,0,1000
drawsp3 4,0,255,250,180,2000,0,0,-1500
drawsp3 4,0,255,60,180,0,0,0,0
draw
wait 1000
drawbg2 160,120,50,50,-30
draw
getscreenshot 80,60
savescreenshot2 "shot.bmp"
savescreenshot ""
savescreenshot "..\\escape.bmp"
savescreenshot "out\\"
deletescreenshot
savescreenshot "none.bmp"
wait 1000
bgcpy
drawclear
draw
wait 1000
repaint
wait 1000
end
"""


def main():
    game = os.path.join(HERE, "game")
    frames = os.path.join(HERE, "expected", "frames")
    files = os.path.join(HERE, "expected", "files")
    for d in (game, frames, files):
        os.makedirs(d, exist_ok=True)
    os.makedirs(os.path.join(game, "out"), exist_ok=True)
    with open(os.path.join(game, "out", "keep.txt"), "w") as f:
        f.write("a folder the tools must not write over\n")
    pm.write_bmp(os.path.join(game, "bg.bmp"), background)
    pm.write_bmp(os.path.join(game, "card.bmp"), card)
    pm.write_bmp(os.path.join(game, "spot.bmp"), [a + b for a, b in zip(spot_colour, spot_mask)])
    with open(os.path.join(game, "0.txt"), "w", newline="\r\n") as f:
        f.write(SCRIPT)
    with open(os.path.join(HERE, "timeline.txt"), "w") as f:
        f.write("1000 snap drawn\n2000 snap bg2\n3000 snap cleared\n4000 snap copied\n")

    drawn = pm.blank(W, H, (0, 0, 128))
    pm.sprite(drawn, card, 10, 10, 128)
    pm.sprite2(drawn, card, 160, 120, 150, 150, 30, 200)
    pm.affine(drawn, spot_colour, spot_mask, 250, 60, 1000, 500, 0, 1000, 255)
    pm.affine(drawn, spot_colour, spot_mask, 250, 180, 2000, 0, 0, -1500, 255)
    pm.write_png(os.path.join(frames, "drawn.png"), drawn)

    bg2 = [[list(p) for p in row] for row in drawn]
    pm.sprite2(bg2, background, 160, 120, 50, 50, -30)
    pm.write_png(os.path.join(frames, "bg2.png"), bg2)
    pm.write_bmp(os.path.join(files, "shot.bmp"), pm.stretch_average(bg2, 80, 60))
    pm.write_png(os.path.join(frames, "cleared.png"), pm.blank(W, H))
    pm.write_png(os.path.join(frames, "copied.png"), bg2)
    pm.write_png(os.path.join(frames, "exit.png"), bg2)


if __name__ == "__main__":
    main()
