#!/usr/bin/env python3
"""Writes this case's pictures, script and expected frames. The frames come from the picture
model (../picture_model.py), not from the engine: run this after changing the scene.

`underline` moves the standing pictures' base line, `noteraseman` keeps them while `allsphide`
hides the sprites, and `lsph2add` loads an added extended sprite hidden until `vsp2`."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_model as pm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 320, 240
BG = (32, 64, 96)
BASE = 200  # underline

card = [[[x * 6, y * 8, 200] for x in range(40)] for y in range(30)]
tile = [[[200, 40 + x * 8, 90] for x in range(24)] for y in range(16)]


def main():
    game = os.path.join(HERE, "game")
    frames = os.path.join(HERE, "expected", "frames")
    os.makedirs(game, exist_ok=True)
    os.makedirs(frames, exist_ok=True)
    pm.write_bmp(os.path.join(game, "card.bmp"), card)
    pm.write_bmp(os.path.join(game, "tile.bmp"), tile)
    lines = [";mode320", "*define", f"underline {BASE}", "noteraseman", "game", "*start", "bg #204060,1",
             'ld c,":c;card.bmp",1', 'lsp 5,":c;tile.bmp",10,10',
             'lsph2add 7,":c;card.bmp",250,60,100,100,0,128', "print 1", "wait 1000",
             "vsp2 7,1", "print 1", "wait 1000",
             "allsphide", "print 1", "wait 1000", "end"]
    with open(os.path.join(game, "0.txt"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")

    placed = pm.blank(W, H, BG)
    # The centre position stands at ScreenWidth / 2; its bottom edge on the base line.
    pm.sprite(placed, card, W // 2 - 40 // 2, BASE - 30)
    pm.sprite(placed, tile, 10, 10)
    pm.write_png(os.path.join(frames, "placed.png"), placed)

    shown = [[list(p) for p in row] for row in placed]
    pm.sprite2(shown, card, 250, 60, 100, 100, 0, 128, True)
    pm.write_png(os.path.join(frames, "added_shown.png"), shown)

    hidden = pm.blank(W, H, BG)  # sprites gone, the character stays, extended sprites stay
    pm.sprite(hidden, card, W // 2 - 40 // 2, BASE - 30)
    pm.sprite2(hidden, card, 250, 60, 100, 100, 0, 128, True)
    pm.write_png(os.path.join(frames, "sprites_hidden.png"), hidden)
    pm.write_png(os.path.join(frames, "exit.png"), hidden)
    with open(os.path.join(HERE, "timeline.txt"), "w") as f:
        f.write("# the run starts at about 505 ms; each wait 1000 holds a picture for a second\n"
                "1000 snap placed\n2000 snap added_shown\n3000 snap sprites_hidden\n")


if __name__ == "__main__":
    main()
