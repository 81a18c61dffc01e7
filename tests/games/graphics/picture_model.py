"""A small model of the engine's picture rules, written apart from the engine, from which the
graphics cases' expected frames are made: BMP and PNG files, the multiply table, the extended
sprites' inverse mapping, bars. Frames are lists of rows (top first) of [r, g, b] lists."""
import math
import struct
import zlib


def mul(a, b):
    return a * b // 255


def blank(w, h, rgb=(0, 0, 0)):
    return [[list(rgb) for _ in range(w)] for _ in range(h)]


def write_bmp(path, rows):
    """A 24-bit bottom-up BMP of the rows (top first)."""
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) // 4 * 4
    data = b""
    for row in reversed(rows):
        line = b"".join(bytes((p[2], p[1], p[0])) for p in row)
        data += line + b"\0" * (stride - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, 0, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def fixed(x):
    return int(x * 65536)  # truncated toward zero


def c_rem(a, b):
    return int(math.fmod(a, b))


def sprite2(frame, pic, cx, cy, sx, sy, rot, alpha=255, add=False, mode="copy", clip=None):
    """Draws picture `pic` (rows of the visible cell; for mode "alpha" the mask rows are
    pic_mask) as an extended sprite: every destination pixel of the box maps back into it."""
    if sx == 0 or sy == 0:
        return
    colour, mask = pic if mode == "alpha" else (pic, None)
    h, w = len(colour), len(colour[0])
    fh, fw = len(frame), len(frame[0])
    theta = -float(c_rem(rot, 360)) * math.pi / 180.0
    kx = 1.0 if sx == 100 else 100.0 / sx
    ky = 1.0 if sy == 100 else 100.0 / sy
    cs, sn = math.cos(theta), math.sin(theta)
    a, b, c, d = fixed(kx * cs), fixed(kx * sn), fixed(-ky * sn), fixed(ky * cs)
    sw, sh = w * (sx * 0.01), h * (sy * 0.01)
    r = int(math.floor(math.sqrt(sw * sw + sh * sh) * 0.5))
    left, top, right, bottom = max(cx - r, 0), max(cy - r, 0), min(cx + r, fw), min(cy + r, fh)
    key = colour[0][0] if mode == "leftup" else None
    for y in range(top, bottom):
        for x in range(left, right):
            u = (w // 2) * 65536 + a * (x - cx) + b * (y - cy)
            v = (h // 2) * 65536 + c * (x - cx) + d * (y - cy)
            if not (0 <= u < w * 65536 and 0 <= v < h * 65536):
                continue
            s = colour[v >> 16][u >> 16]
            dst = frame[y][x]
            if mode == "leftup":
                if s == key:
                    continue
                weight = alpha
                frame[y][x] = [min(255, dst[i] + mul(s[i], weight)) if add else mul(s[i], weight) for i in range(3)]
            elif mode == "alpha":
                m = mask[v >> 16][u >> 16][2]  # the blue byte
                e = 255 - m if alpha >= 255 else mul(255 - m, alpha)
                frame[y][x] = [min(255, dst[i] + mul(s[i], e)) if add else mul(s[i], e) + mul(dst[i], 255 - e) for i in range(3)]
            else:
                if add:
                    frame[y][x] = [min(255, dst[i] + mul(s[i], alpha)) for i in range(3)]
                elif alpha >= 255:
                    frame[y][x] = list(s)
                else:
                    frame[y][x] = [mul(s[i], alpha) + mul(dst[i], 255 - alpha) for i in range(3)]


def fill(frame, left, top, right, bottom, rgb):
    """Fills [left, right) x [top, bottom), cut to the frame."""
    for y in range(max(top, 0), min(bottom, len(frame))):
        for x in range(max(left, 0), min(right, len(frame[0]))):
            frame[y][x] = list(rgb)
