#!/usr/bin/env python3
"""Draws the loading animation assets/images/loading_velmora.gif.

Qt can read GIF but not write it, so this script draws the frames itself (shapes as distance
fields, which gives smooth edges without supersampling) and encodes them with a small GIF89a
writer. Standard library only. Run from the repository root:

    python3 tools/make_loading_gif.py [OUT]
"""

import math
import struct
import sys

SIZE = 150
FRAMES = 30
DELAY_CS = 4  # 30 frames x 40 ms = a 1.2 s loop

# The palette of the program.
BRAND = (0x17, 0x49, 0xD6)
NAVY = (0x0A, 0x1A, 0x44)
GOLD = (0xC9, 0xA0, 0x4A)
TRACK = (0xE1, 0xE8, 0xF8)
# Edges are blended against a near-white so they look clean on white and on the page colour.
MATTE = (0xF6, 0xF7, 0xFC)

CX = CY = SIZE / 2
RING_R = 52.0
RING_W = 9.0


def cover(d):
    """Coverage of a pixel whose centre lies d pixels outside a shape's edge."""
    return max(0.0, min(1.0, 0.5 - d))


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
    dx, dy = px - (ax + t * vx), py - (ay + t * vy)
    return math.hypot(dx, dy)


def arc_dist(px, py, start, length):
    """Distance to a round-capped arc of the ring from angle start (radians) over length."""
    r = math.hypot(px - CX, py - CY)
    ang = math.atan2(py - CY, px - CX)
    rel = (ang - start) % (2 * math.pi)
    if rel <= length:
        return abs(r - RING_R) - RING_W / 2
    best = 1e9
    for a in (start, start + length):
        ex, ey = CX + RING_R * math.cos(a), CY + RING_R * math.sin(a)
        best = min(best, math.hypot(px - ex, py - ey))
    return best - RING_W / 2


def over(dst, color, alpha):
    """Composites a colour with coverage alpha over an RGBA pixel (straight alpha)."""
    r, g, b, a = dst
    if alpha <= 0:
        return dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda c, d: (c * alpha + d * a * (1 - alpha)) / out_a
    return (mix(color[0], r), mix(color[1], g), mix(color[2], b), out_a)


def frame(t):
    """RGBA rows of the frame at phase t in [0, 1)."""
    wave = (1 - math.cos(2 * math.pi * t)) / 2
    length = math.radians(70 + 150 * wave)
    start = 2 * math.pi * t * 1.0 - math.pi / 2 + math.radians(55) * math.sin(2 * math.pi * t)
    head = start + length
    hx, hy = CX + RING_R * math.cos(head), CY + RING_R * math.sin(head)
    # The monogram: a V in navy with a gold bar under it, breathing slightly.
    lift = 2.0 * math.sin(2 * math.pi * t)
    v = [(CX - 17, CY - 16 + lift), (CX, CY + 15 + lift), (CX + 17, CY - 16 + lift)]
    rows = []
    for y in range(SIZE):
        row = []
        py = y + 0.5
        for x in range(SIZE):
            px = x + 0.5
            pix = (0.0, 0.0, 0.0, 0.0)
            r = math.hypot(px - CX, py - CY)
            if abs(r - RING_R) < RING_W + 8:
                pix = over(pix, TRACK, cover(abs(r - RING_R) - RING_W / 2))
                pix = over(pix, BRAND, cover(arc_dist(px, py, start, length)))
                pix = over(pix, GOLD, cover(math.hypot(px - hx, py - hy) - 7.0))
            elif r < RING_R - RING_W:
                d = min(seg_dist(px, py, *v[0], *v[1]), seg_dist(px, py, *v[1], *v[2])) - 5.0
                pix = over(pix, NAVY, cover(d))
            row.append(pix)
        rows.append(row)
    return rows


def flatten(rows):
    """Opaque colours (edges matted) and None for transparent pixels."""
    out = []
    for row in rows:
        line = []
        for r, g, b, a in row:
            if a < 0.06:
                line.append(None)
                continue
            mix = lambda c, m: int(round(c * a + m * (1 - a)))
            line.append((mix(r, MATTE[0]), mix(g, MATTE[1]), mix(b, MATTE[2])))
        out.append(line)
    return out


def quantise(frames):
    """One palette of at most 255 colours (index 0 is transparent) and the frames as indices."""
    step = 1
    while True:
        snap = lambda c: tuple(min(255, (v // step) * step + step // 2) for v in c)
        colours = {}
        for f in frames:
            for line in f:
                for c in line:
                    if c is not None:
                        colours.setdefault(snap(c), None)
        if len(colours) <= 255:
            break
        step *= 2
    palette = [MATTE] + sorted(colours)
    index = {c: i for i, c in enumerate(palette)}
    indexed = []
    for f in frames:
        data = bytearray()
        for line in f:
            for c in line:
                data.append(0 if c is None else index[snap(c)])
        indexed.append(bytes(data))
    while len(palette) < 256:
        palette.append((0, 0, 0))
    return palette, indexed


def lzw(data, min_size=8):
    clear, end = 1 << min_size, (1 << min_size) + 1
    codes = []

    def reset():
        return {}, end + 1, min_size + 1

    table, next_code, size = reset()
    codes.append((clear, size))
    w = data[0]
    for k in data[1:]:
        key = (w, k)
        if key in table:
            w = table[key]
            continue
        codes.append((w, size))
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            codes.append((clear, size))
            table, next_code, size = reset()
        w = k
    codes.append((w, size))
    codes.append((end, size))
    out = bytearray()
    acc = bits = 0
    for code, n in codes:
        acc |= code << bits
        bits += n
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def unlzw(blob, min_size=8):
    """Decodes what lzw() wrote, to check the encoder against itself."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    pos = 0
    acc = bits = 0
    out = bytearray()
    size = min_size + 1
    table = {}
    prev = None
    next_code = end + 1
    while True:
        while bits < size:
            acc |= blob[pos] << bits
            pos += 1
            bits += 8
        code = acc & ((1 << size) - 1)
        acc >>= size
        bits -= size
        if code == clear:
            table = {i: bytes([i]) for i in range(clear)}
            size, next_code, prev = min_size + 1, end + 1, None
            continue
        if code == end:
            return bytes(out)
        if code in table:
            entry = table[code]
        elif code == next_code and prev is not None:
            entry = prev + prev[:1]
        else:
            raise ValueError("bad code")
        out += entry
        if prev is not None and next_code < 4096:
            table[next_code] = prev + entry[:1]
            next_code += 1
            if next_code >= (1 << size) and size < 12:
                size += 1
        prev = entry


def blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif(palette, indexed):
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", SIZE, SIZE, 0xF7, 0, 0)
    for c in palette:
        out += bytes(c)
    # Loop for ever.
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for data in indexed:
        # Graphic control: restore to background between frames, index 0 transparent.
        out += b"\x21\xF9\x04" + struct.pack("<BHB", (2 << 2) | 1, DELAY_CS, 0) + b"\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        encoded = lzw(data)
        assert unlzw(encoded) == data, "LZW round trip failed"
        out += b"\x08" + blocks(encoded)
    out += b"\x3B"
    return bytes(out)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else "assets/images/loading_velmora.gif"
    frames = [flatten(frame(i / FRAMES)) for i in range(FRAMES)]
    palette, indexed = quantise(frames)
    data = gif(palette, indexed)
    with open(target, "wb") as f:
        f.write(data)
    print(f"{target}: {len(data)} bytes, {FRAMES} frames of {SIZE}x{SIZE}")


if __name__ == "__main__":
    main()
