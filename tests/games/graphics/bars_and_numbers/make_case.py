#!/usr/bin/env python3
"""Writes this case's script and expected frames. Bars and the background come from the picture
model (../picture_model.py). The digits' glyphs come from the font, so the number fields are
taken from an engine run given as the first argument (its frames folder), after checking what
the rules say of them: nothing outside a field changes, a number is right-aligned in its three
digits and a longer one is cut at the field's edge."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_model as pm  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 320, 240
BG = (32, 64, 96)

# (slot, value, x, y, width, height, maximum, colour)
BARS = [
    (0, 50, 10, 10, 200, 8, 100, (255, 0, 0)),     # half of 200
    (1, 0, 10, 30, 200, 8, 100, (0, 255, 0)),      # value 0: nothing
    (2, 5, 10, 50, 200, 8, 0, (0, 0, 255)),        # maximum 0: nothing
    (3, 150, 10, 70, 100, 8, 100, (255, 255, 0)),  # past the maximum: the whole bar, no more
    (4, -20, 10, 90, 100, 8, 100, (255, 255, 255)),  # below 0: nothing
    (5, 1, 10, 110, 300, 6, 3, (255, 128, 0)),     # 300 / 3 = 100
]
# (slot, value, x, y, digit width, digit height, colour)
NUMBERS = [
    (0, 7, 200, 10, 16, 16, (255, 255, 255)),
    (1, 12345, 200, 40, 16, 16, (255, 255, 0)),
    (2, -5, 200, 70, 10, 20, (0, 255, 255)),
]


def hexcolour(c):
    return "#%02x%02x%02x" % c


def bars(frame, bar_list):
    for _slot, value, x, y, w, h, maximum, colour in bar_list:
        if maximum == 0:
            continue
        drawn = min(int(w * value / maximum), w)
        if drawn > 0:
            pm.fill(frame, x, y, x + drawn, y + h, colour)


def take_fields(model, engine, numbers):
    for _slot, value, x, y, dw, dh, _colour in numbers:
        for yy in range(y, y + dh):
            for xx in range(x, x + 3 * dw):
                model[yy][xx] = list(engine[yy][xx])


def check_engine(engine, model_without_numbers, numbers):
    fields = {(xx, yy) for _s, _v, x, y, dw, dh, _c in numbers for yy in range(y, y + dh) for xx in range(x, x + 3 * dw)}
    for yy in range(H):
        for xx in range(W):
            if (xx, yy) not in fields:
                assert list(engine[yy][xx]) == model_without_numbers[yy][xx], (xx, yy)
    # "  7": the first two digit places show what lies below; the digit is in the third.
    _s, _v, x, y, dw, dh, _c = numbers[0]
    below = model_without_numbers
    assert all(list(engine[yy][xx]) == below[yy][xx] for yy in range(y, y + dh) for xx in range(x, x + 2 * dw))
    assert any(list(engine[yy][xx]) != below[yy][xx] for yy in range(y, y + dh) for xx in range(x + 2 * dw, x + 3 * dw))


def main():
    game = os.path.join(HERE, "game")
    frames = os.path.join(HERE, "expected", "frames")
    os.makedirs(game, exist_ok=True)
    os.makedirs(frames, exist_ok=True)
    lines = [";mode320", "*define",
             'defaultfont "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"', "game", "*start", "bg #204060,1"]
    for b in BARS:
        lines.append("bar %d,%d,%d,%d,%d,%d,%d,%s" % (b[:7] + (hexcolour(b[7]),)))
    for n in NUMBERS:
        lines.append("prnum %d,%d,%d,%d,%d,%d,%s" % (n[:6] + (hexcolour(n[6]),)))
    lines += ["print 1", "wait 1000",
              # The bar grows to its whole width; bar 3 moves.
              "bar 0,100,10,10,200,8,100,#ff0000", "bar 3,10,10,150,100,8,100,#ffff00", "print 1", "wait 1000",
              # Cleared bars and numbers stay on the screen until their area is composed again.
              "barclear", "prnumclear", "print 1", "wait 1000", "bg #204060,1", "wait 1000", "end"]
    with open(os.path.join(game, "0.txt"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(HERE, "timeline.txt"), "w") as f:
        f.write("1000 snap first\n2000 snap grown\n3000 snap cleared_pending\n4000 snap cleared\n")

    first = pm.blank(W, H, BG)
    bars(first, BARS)
    grown_bars = [b for b in BARS if b[0] not in (0, 3)] + [(0, 100, 10, 10, 200, 8, 100, (255, 0, 0)),
                                                           (3, 10, 10, 150, 100, 8, 100, (255, 255, 0))]
    grown = pm.blank(W, H, BG)
    bars(grown, grown_bars)
    # bar 3's old rectangle was composed again without it.
    if len(sys.argv) > 1:
        engine = {name: pm.read_png(os.path.join(sys.argv[1], name + ".png")) for name in ("first", "grown")}
        check_engine(engine["first"], first, NUMBERS)
        check_engine(engine["grown"], grown, NUMBERS)
        take_fields(first, engine["first"], NUMBERS)
        take_fields(grown, engine["grown"], NUMBERS)
    pm.write_png(os.path.join(frames, "first.png"), first)
    pm.write_png(os.path.join(frames, "grown.png"), grown)
    pm.write_png(os.path.join(frames, "cleared_pending.png"), grown)
    pm.write_png(os.path.join(frames, "cleared.png"), pm.blank(W, H, BG))
    pm.write_png(os.path.join(frames, "exit.png"), pm.blank(W, H, BG))


if __name__ == "__main__":
    main()
