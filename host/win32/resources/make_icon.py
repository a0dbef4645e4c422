#!/usr/bin/env python3
"""Draws the program icon (a white V on the brand blue, 192 x 192) and writes velmora.ico:
one 32-bit entry stored as PNG. Run it again only to change the picture."""
import struct
import sys
import zlib

SIZE = 192
SAMPLES = 4  # per axis, for smooth edges
BLUE = (0x17, 0x49, 0xD6)
RADIUS = 36


def inside_rounded_square(x, y):
    r = RADIUS
    cx = min(max(x, r), SIZE - r)
    cy = min(max(y, r), SIZE - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    qx, qy = ax + t * dx, ay + t * dy
    return ((px - qx) ** 2 + (py - qy) ** 2) ** 0.5


def inside_v(x, y):
    half = 13
    return (distance_to_segment(x, y, 52, 52, 96, 142) <= half
            or distance_to_segment(x, y, 140, 52, 96, 142) <= half)


def pixel(x, y):
    bg = fg = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = x + (sx + 0.5) / SAMPLES
            py = y + (sy + 0.5) / SAMPLES
            if inside_rounded_square(px, py):
                bg += 1
                if inside_v(px, py):
                    fg += 1
    n = SAMPLES * SAMPLES
    alpha = bg / n
    if bg == 0:
        return (0, 0, 0, 0)
    white = fg / bg
    rgb = tuple(round(c * (1 - white) + 255 * white) for c in BLUE)
    return rgb + (round(alpha * 255),)


def png(rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(png_bytes):
    # Width and height bytes hold the size itself below 256; 1 plane, 32 bits per pixel.
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(png_bytes), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + png_bytes


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    out = sys.argv[1] if len(sys.argv) > 1 else "velmora.ico"
    with open(out, "wb") as f:
        f.write(ico(png(rows)))
