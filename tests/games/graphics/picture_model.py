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


def read_png(path):
    """The frames the engine writes: 8-bit RGB or RGBA, any filter."""
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, _depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    bpp = 3 if ctype == 2 else 4
    stride, rows, prev, i = w * bpp, [], bytearray(w * bpp), 0
    for _ in range(h):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([list(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return rows


def tdiv(n, d):
    """Integer division truncating toward zero, as the engine's C++ does."""
    q = abs(n) // abs(d)
    return q if (n >= 0) == (d > 0) else -q


def sprite(frame, pic, x, y, alpha=None):
    """A Copy picture with its top-left corner at (x, y), at full strength or blended."""
    for j, row in enumerate(pic):
        for i, s in enumerate(row):
            fx, fy = x + i, y + j
            if 0 <= fx < len(frame[0]) and 0 <= fy < len(frame):
                d = frame[fy][fx]
                frame[fy][fx] = list(s) if alpha is None else [mul(s[k], alpha) + mul(d[k], 255 - alpha) for k in range(3)]


def affine(frame, colour, mask, x, y, a, b, c, d, alpha):
    """drawsp3: the matrix (a, b; c, d) / 1000 about the picture's centre, read as an Alpha picture."""
    det = a * d - b * c
    if -1000 < det < 1000:
        return
    h, w = len(colour), len(colour[0])
    half_w = abs(tdiv(a * w, 2000)) + abs(tdiv(b * h, 2000)) + 2
    half_h = abs(tdiv(c * w, 2000)) + abs(tdiv(d * h, 2000)) + 2
    k = 1000.0 / det
    ia, ib, ic, id_ = fixed(k * d), fixed(-k * b), fixed(-k * c), fixed(k * a)
    for fy in range(max(y - half_h, 0), min(y + half_h, len(frame))):
        for fx in range(max(x - half_w, 0), min(x + half_w, len(frame[0]))):
            u = (w // 2) * 65536 + ia * (fx - x) + ib * (fy - y)
            v = (h // 2) * 65536 + ic * (fx - x) + id_ * (fy - y)
            if not (0 <= u < w * 65536 and 0 <= v < h * 65536):
                continue
            s, m = colour[v >> 16][u >> 16], mask[v >> 16][u >> 16][2]
            keep = m if alpha < 0 else 255 - mul(255 - m, alpha)
            dst = frame[fy][fx]
            frame[fy][fx] = [mul(s[i], 255 - keep) + mul(dst[i], keep) for i in range(3)]


def stretch_average(src, w, h):
    """Each target pixel the rounded average of the source pixels its footprint covers."""
    sh, sw = len(src), len(src[0])
    out = blank(w, h)
    for y in range(h):
        y0 = y * sh // h
        y1 = max(y0 + 1, (y + 1) * sh // h)
        for x in range(w):
            x0 = x * sw // w
            x1 = max(x0 + 1, (x + 1) * sw // w)
            count = (y1 - y0) * (x1 - x0)
            out[y][x] = [(sum(src[sy][sx][c] for sy in range(y0, y1) for sx in range(x0, x1)) + count // 2) // count
                         for c in range(3)]
    return out


def alpha_sprite(frame, colour, mask, x, y):
    """An Alpha picture at full strength: d = mul(s, 255 - m) + mul(d, m), m the mask's blue."""
    for j, row in enumerate(colour):
        for i, s in enumerate(row):
            fx, fy = x + i, y + j
            if 0 <= fx < len(frame[0]) and 0 <= fy < len(frame):
                m = mask[j][i][2]
                d = frame[fy][fx]
                frame[fy][fx] = [mul(s[k], 255 - m) + mul(d[k], m) for k in range(3)]


def write_gif(path, indices, palette):
    """A GIF of 128 colours whose codes never grow past 8 bits (a clear code every 100 pixels)."""
    h, w = len(indices), len(indices[0])
    out = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF6, 0, 0)
    out += b"".join(bytes(c) for c in palette[:128]) + b"\0\0\0" * (128 - len(palette[:128]))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x07"
    codes, flat = [], [i for row in indices for i in row]
    for k, i in enumerate(flat):
        if k % 100 == 0:
            codes.append(128)
        codes.append(i)
    codes.append(129)
    bits = acc = 0
    data = bytearray()
    for c in codes:
        acc |= c << bits
        bits += 8
        while bits >= 8:
            data.append(acc & 255)
            acc >>= 8
            bits -= 8
    for k in range(0, len(data), 255):
        block = data[k:k + 255]
        out += bytes([len(block)]) + bytes(block)
    out += b"\0;"
    with open(path, "wb") as f:
        f.write(out)
