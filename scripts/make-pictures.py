#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draws Velmora's pictures into app/content: the observer arrow (JPEG, 47 x 56 at 96 dpi), the
window's hamburger icon (32 x 32 in 256 colours with a transparency mask, as .ico, and the same
picture as PNG) and the desktop's icon, the hamburger as an SVG with PNGs rendered from it for
the hicolor theme. Needs Python's standard library, ImageMagick's convert for the JPEG and
librsvg's rsvg-convert for the PNGs."""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "content")


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def arrow_pixels(width=47, height=56, stroke=1.1, samples=4):
    """Grey levels of a black arrow outline, pointing up, on white."""
    head_bottom = 14.5
    shaft_left, shaft_right = 12.0, 35.0
    outline = [(23.5, 1.2), (45.8, head_bottom), (shaft_right, head_bottom), (shaft_right, 55.0),
               (shaft_left, 55.0), (shaft_left, head_bottom), (1.2, head_bottom)]
    edges = list(zip(outline, outline[1:] + outline[:1]))
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            inked = 0
            for sy in range(samples):
                for sx in range(samples):
                    px, py = x + (sx + 0.5) / samples, y + (sy + 0.5) / samples
                    if min(segment_distance(px, py, *a, *b) for a, b in edges) <= stroke:
                        inked += 1
            row.append(round(255 * (1 - inked / samples ** 2)))
        rows.append(bytes(row))
    return rows


def write_arrow(path):
    rows = arrow_pixels()
    convert = shutil.which("magick") or "/usr/bin/convert"
    with tempfile.TemporaryDirectory() as scratch:
        pgm = os.path.join(scratch, "arrow.pgm")
        with open(pgm, "wb") as out:
            out.write(b"P5\n47 56\n255\n" + b"".join(rows))
        subprocess.run([convert, pgm, "-colorspace", "sRGB", "-type", "TrueColor", "-units", "PixelsPerInch",
                        "-density", "96", "-quality", "95", "-strip", path], check=True)


BUN, BUN_LIGHT, SEED = (214, 148, 58), (236, 182, 92), (252, 242, 205)
LETTUCE, CHEESE, PATTY = (86, 176, 52), (250, 202, 44), (112, 62, 30)
OUTLINE = (70, 38, 16)


def hamburger():
    """32 x 32 rows of (r, g, b) or None for transparent."""
    size = 32
    grid = [[None] * size for _ in range(size)]

    def fill(x, y, colour):
        if 0 <= x < size and 0 <= y < size:
            grid[y][x] = colour

    for y in range(size):
        for x in range(size):
            cx = x + 0.5
            if 4 <= y <= 13:  # the top bun, a dome
                dy = (13.5 - (y + 0.5)) / 9.5
                half = 13.0 * math.sqrt(max(0.0, 1 - dy * dy))
                if abs(cx - 16) <= half:
                    fill(x, y, BUN_LIGHT if y <= 6 and abs(cx - 13) < 5 else BUN)
            elif y in (14, 15):  # lettuce, wavy and a little wider
                if 2 <= x <= 29 and not (y == 15 and x % 4 == 0):
                    fill(x, y, LETTUCE)
            elif y in (16, 17):  # cheese, with drips
                if 3 <= x <= 28 or (y == 17 and x in (6, 7, 19, 20)):
                    fill(x, y, CHEESE)
            elif 18 <= y <= 21:  # the patty
                inset = 1 if y in (18, 21) else 0
                if 3 + inset <= x <= 28 - inset:
                    fill(x, y, PATTY)
            elif 22 <= y <= 26:  # the bottom bun
                inset = {22: 0, 23: 0, 24: 0, 25: 1, 26: 3}[y]
                if 4 + inset <= x <= 27 - inset:
                    fill(x, y, BUN)
    for x, y in ((10, 8), (15, 6), (20, 7), (13, 10), (18, 10), (23, 10), (8, 11)):
        fill(x, y, SEED)
    # A dark outline around the whole silhouette.
    filled = [[grid[y][x] is not None for x in range(size)] for y in range(size)]
    for y in range(size):
        for x in range(size):
            if filled[y][x]:
                continue
            if any(0 <= x + dx < size and 0 <= y + dy < size and filled[y + dy][x + dx]
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                grid[y][x] = OUTLINE
    return grid


def write_ico(path, grid):
    size = len(grid)
    colours = sorted({c for row in grid for c in row if c is not None})
    palette = colours + [(0, 0, 0)] * (256 - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    xor = b"".join(bytes(index.get(c, 0) for c in row) for row in reversed(grid))
    mask = b""
    for row in reversed(grid):
        bits = 0
        for c in row:
            bits = (bits << 1) | (1 if c is None else 0)
        mask += bits.to_bytes(size // 8, "big")  # rows of 32 pixels are already 4-byte aligned
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    image = header + b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette) + xor + mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1))
        out.write(struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), 22))
        out.write(image)


def write_png(path, grid):
    size = len(grid)
    raw = b""
    for row in grid:
        raw += b"\x00" + b"".join(bytes(c) + b"\xff" if c else b"\x00\x00\x00\x00" for c in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def lettuce_path():
    """A leaf edge along the top, waves along the bottom."""
    waves = "".join(f" Q{x - 1} 17.4 {x - 2} 15.6" for x in range(30, 2, -2))
    return f"M1.6 13.2 H30.4 V15.6{waves} Q1.6 15.6 1.6 15.6 Z"


def hamburger_svg():
    """The same hamburger as the window's icon, drawn to scale to any size."""
    layers = [
        # the bottom bun, rounded underneath
        f'<path d="M4 22 H28 V24 Q28 27 24.5 27 H7.5 Q4 27 4 24 Z" fill="{hex_colour(BUN)}"/>',
        f'<rect x="3" y="18" width="26" height="4" rx="1.6" fill="{hex_colour(PATTY)}"/>',
        # the cheese, with two drips
        f'<path d="M3 16 H29 V17.8 H21 Q21 19.8 19.8 19.8 Q18.6 19.8 18.6 17.8 H8 Q8 19.8 6.8 19.8 '
        f'Q5.6 19.8 5.6 17.8 H3 Z" fill="{hex_colour(CHEESE)}"/>',
        f'<path d="{lettuce_path()}" fill="{hex_colour(LETTUCE)}"/>',
        # the top bun, a dome
        f'<path d="M3 13 A13 9 0 0 1 29 13 Q29 13.8 28 13.8 H4 Q3 13.8 3 13 Z" fill="{hex_colour(BUN)}"/>',
    ]
    highlight = f'<ellipse cx="12.5" cy="7" rx="4.5" ry="1.6" fill="{hex_colour(BUN_LIGHT)}" transform="rotate(-14 12.5 7)"/>'
    seeds = "".join(f'<ellipse cx="{x + 0.5}" cy="{y + 0.5}" rx="0.9" ry="0.5" transform="rotate({angle} {x + 0.5} {y + 0.5})"/>'
                    for x, y, angle in ((10, 8, -20), (15, 6, 10), (20, 7, 25), (13, 10, -10), (18, 10, 15), (23, 10, 35),
                                        (8, 11, -35)))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            f'  <g stroke="{hex_colour(OUTLINE)}" stroke-width="1" stroke-linejoin="round">\n'
            + "".join(f"    {layer}\n" for layer in layers)
            + "  </g>\n"
            f"  {highlight}\n"
            f'  <g fill="{hex_colour(SEED)}">{seeds}</g>\n'
            "</svg>\n")


def write_hicolor(svg_path, png_path):
    """The SVG, and a PNG rendered from it at each of the theme's sizes."""
    with open(svg_path, "w", encoding="utf-8") as out:
        out.write("<!--\nSPDX-FileCopyrightText: 2026 The Velmora developers\n\n"
                  "SPDX-License-Identifier: GPL-3.0-or-later\n-->\n\n")
        out.write(hamburger_svg())
    for size in HICOLOR_SIZES:
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--output",
                        png_path.format(size=size), svg_path], check=True)


def main():
    os.makedirs(CONTENT, exist_ok=True)
    write_arrow(os.path.join(CONTENT, "observer-arrow.jpg"))
    grid = hamburger()
    write_ico(os.path.join(CONTENT, "velmora.ico"), grid)
    write_png(os.path.join(CONTENT, "velmora.png"), grid)
    os.makedirs(os.path.join(CONTENT, "hicolor"), exist_ok=True)
    write_hicolor(os.path.join(CONTENT, "hicolor", "velmora.svg"), os.path.join(CONTENT, "hicolor", "velmora-{size}.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
