#!/usr/bin/env python3
"""Writes this case's pictures, script, expected frames and files from the picture model
(../picture_model.py): Alpha pictures from black and white versions (trimmed and not), a
picture cut into pieces, two chained side by side, a recoloured key, a GIF copied into the
background, the bent panorama and the neighbour-difference histogram."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_model as pm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 320, 240

background = [[[(x * 3) % 256, (y * 5) % 256, 90] for x in range(W)] for y in range(H)]


def face_versions():
    """12 x 6: columns 0, 1, 10, 11 and row 0 clear; a half-clear pixel; the rest opaque."""
    b, w = pm.blank(12, 6), pm.blank(12, 6, (255, 255, 255))
    for y in range(1, 6):
        for x in range(2, 10):
            b[y][x] = w[y][x] = [200, 30 * y, 20 * x]
    b[3][4], w[3][4] = [40, 40, 40], [200, 200, 200]  # mask (600 - 120) / 3 = 160
    return b, w


def alpha_strip(b, w):
    rows = []
    for rb, rw in zip(b, w):
        mask = [[0] * 3 if pb == pw else [max(0, min(255, (sum(pw) - sum(pb)) // 3))] * 3 for pb, pw in zip(rb, rw)]
        rows.append([list(p) for p in rb] + mask)
    return rows


def trim(strip):
    half = len(strip[0]) // 2
    clear_col = lambda x: all(row[half + x][2] == 255 for row in strip)  # noqa: E731
    left, right = 0, half
    while right - left >= 2 and clear_col(left) and clear_col(right - 1):
        left, right = left + 1, right - 1
    top = 0
    while top < len(strip) and all(p[2] == 255 for p in strip[top][half:]):
        top += 1
    return [row[left:right] + row[half + left:half + right] for row in strip[top:]]


def main():
    game = os.path.join(HERE, "game")
    frames = os.path.join(HERE, "expected", "frames")
    files = os.path.join(HERE, "expected", "files")
    for d in (game, frames, files, os.path.join(game, "b"), os.path.join(game, "w"), os.path.join(files, "out")):
        os.makedirs(d, exist_ok=True)
    pm.write_bmp(os.path.join(game, "bg.bmp"), background)
    fb, fw = face_versions()
    pm.write_bmp(os.path.join(game, "face_b.bmp"), fb)
    pm.write_bmp(os.path.join(game, "face_w.bmp"), fw)
    face = trim(alpha_strip(fb, fw))
    assert len(face[0]) == 16 and len(face) == 5
    pm.write_bmp(os.path.join(files, "out", "face.bmp"), face)

    f2 = [[[255, 255, 255] if x < 2 else [60 * y % 256, 100, 250 - 20 * x] for x in range(8)] for y in range(4)]
    pm.write_bmp(os.path.join(game, "face2_b.bmp"), f2)
    pm.write_bmp(os.path.join(files, "out", "face2.bmp"), trim(alpha_strip(f2, pm.blank(8, 4, (255, 255, 255)))))

    pb = [[[x * 20, y * 20, 0] for x in range(6)] for y in range(5)]
    pw = [[[min(255, x * 20 + 90), min(255, y * 20 + 90), 90] if x == y else [x * 20, y * 20, 0] for x in range(6)] for y in range(5)]
    pm.write_bmp(os.path.join(game, "b", "p.bmp"), pb)
    pm.write_bmp(os.path.join(game, "w", "p.bmp"), pw)
    pm.write_bmp(os.path.join(files, "out", "p.bmp"), alpha_strip(pb, pw))

    strip = [[[x * 10, y * 10, (x + y) * 5] for x in range(10)] for y in range(7)]
    pm.write_bmp(os.path.join(game, "strip.bmp"), strip)
    for r in range(2):
        for c in range(2):
            pm.write_bmp(os.path.join(files, f"_strip.bmp{c}{r}.bmp"), [row[c * 5:c * 5 + 5] for row in strip[r * 3:r * 3 + 3]])

    a = [[[255, 0, 0]] * 3 for _ in range(4)]
    b = [[[0, 0, x * 50] for x in range(2)] for _ in range(5)]
    pm.write_bmp(os.path.join(game, "a.bmp"), a)
    pm.write_bmp(os.path.join(game, "b.bmp"), b)
    pm.write_bmp(os.path.join(files, "out.bmp"), [(a[y] if y < 4 else [[0, 0, 0]] * 3) + b[y] for y in range(5)])

    # grad: a 10 x 10 colour half with green key pixels in rows 2 ... 7, mask 128 everywhere.
    key = [0, 255, 0]
    grad_colour = [[list(key) if 2 <= y <= 7 and x % 3 == 0 else [90, 90, 90] for x in range(10)] for y in range(10)]
    grad_mask = [[[128] * 3 for _ in range(10)] for _ in range(10)]
    pm.write_bmp(os.path.join(game, "grad.bmp"), [c + m for c, m in zip(grad_colour, grad_mask)])
    top, bottom = (255, 0, 0), (0, 0, 255)
    for y in range(2, 8):
        k, s = y - 2, 5
        colour = [((s - k) * top[i] + k * bottom[i]) // s for i in range(3)]
        for x in range(10):
            if grad_colour[y][x] == key:
                grad_colour[y][x] = list(colour)
                grad_mask[y][x] = [0, 0, 0]

    palette = [[(i * 2) % 256, 255 - i * 2, (i * 37) % 256] for i in range(128)]
    gif = [[(x + 3 * y) % 128 for x in range(50)] for y in range(40)]
    pm.write_gif(os.path.join(game, "pic.gif"), gif, palette)

    g = [[[(x * x) % 256, (x + y) % 256, 255 - x] for x in range(16)] for y in range(3)]
    pm.write_bmp(os.path.join(game, "g.bmp"), g)
    counts = {}
    for row in g:
        for x in range(15):
            for c in range(3):
                d = row[x + 1][c] - row[x][c]
                counts[d] = counts.get(d, 0) + 1
    text = '"g.bmp" 解析結果\n' + "".join(f"{d} = {counts[d]}\n" for d in sorted(counts))
    with open(os.path.join(files, "out.txt"), "wb") as f:
        f.write(text.encode("cp932"))

    script = r""";mode320
*define
game
*start
bg "bg.bmp",1
bw2a "face"
bw2a2 "face2"
bw2a3 "p.bmp"
bw2a "missing"
bmpcut "strip.bmp",2,2
bmpcut "strip.bmp",0,2
chainbmp "a.bmp"
chainbmp "b.bmp"
lsp 5,":a;out\face.bmp",10,10
lsp 6,":a;grad.bmp",100,10
sp_rgb_gradation 6,255,0,0,0,0,255,0,255,0,0
print 1
wait 1000
convgif "pic.gif"
repaint
wait 1000
panoramatest
wait 1000
grptest "g.bmp"
wait 1000
end
"""
    with open(os.path.join(game, "0.txt"), "w", newline="\r\n") as f:
        f.write(script)
    with open(os.path.join(HERE, "timeline.txt"), "w") as f:
        f.write("1000 snap tools\n2000 snap gif\n3000 snap panorama\n4000 snap grptest\n")

    def composed(bg):
        frame = [[list(p) for p in row] for row in bg]
        pm.alpha_sprite(frame, grad_colour, grad_mask, 100, 10)
        pm.alpha_sprite(frame, [r[:8] for r in face], [r[8:] for r in face], 10, 10)
        return frame

    tools = composed(background)
    pm.write_png(os.path.join(frames, "tools.png"), tools)
    gif_bg = [[list(p) for p in row] for row in background]
    for y in range(40):
        for x in range(50):
            gif_bg[y][x] = list(palette[gif[y][x]])
    shown = composed(gif_bg)
    pm.write_png(os.path.join(frames, "gif.png"), shown)
    bent = pm.blank(W, H)
    for x in range(W):
        t = x - W // 2
        y0 = abs(math.floor(W * (1 - math.cos(t * 3.14 / W)) / 24))
        column = pm.stretch_average([[shown[y][x]] for y in range(y0, H - y0)], 1, H)
        for y in range(H):
            bent[y][x] = column[y][0]
    pm.write_png(os.path.join(frames, "panorama.png"), bent)
    for y in range(3):
        for x in range(16):
            bent[y][x] = list(g[y][x])
    pm.write_png(os.path.join(frames, "grptest.png"), bent)
    pm.write_png(os.path.join(frames, "exit.png"), bent)


if __name__ == "__main__":
    main()
