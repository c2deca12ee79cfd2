#!/usr/bin/env python3
"""Draws every picture of the sample book.

Run from anywhere:  python3 examples/make-pictures.py
It rewrites the PNG pictures in sample-book/IMAGES/ and the Windows bitmaps
(splash picture and logo) in sample-book/_book/. Only the standard library is
used, so the pictures can be made again on any machine; the output is the same
on every run (the stars come from a fixed seed).
"""

import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BOOK = os.path.join(HERE, "sample-book")


# --- A tiny raster canvas -------------------------------------------------


class Canvas:
    """RGB pixels with a few filled shapes; alpha blending for soft light."""

    def __init__(self, width, height, color=(0, 0, 0)):
        self.w = width
        self.h = height
        self.px = bytearray(bytes(color) * (width * height))

    def blend(self, x, y, color, alpha=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        i = (y * self.w + x) * 3
        if alpha >= 1:
            self.px[i : i + 3] = bytes(color)
            return
        for k in range(3):
            old = self.px[i + k]
            self.px[i + k] = int(round(old + (color[k] - old) * alpha))

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, color, alpha)

    def vgradient(self, y0, y1, top, bottom):
        span = max(1, y1 - y0 - 1)
        for y in range(max(0, y0), min(self.h, y1)):
            t = (y - y0) / span
            c = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
            self.rect(0, y, self.w, y + 1, c)

    def polygon(self, points, color, alpha=1.0):
        """Even-odd scanline fill at pixel centres. `alpha` may be a number
        or a function of (x, y), which lets a beam fade with distance."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            n = len(points)
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if (ya <= cy < yb) or (yb <= cy < ya):
                    xs.append(xa + (cy - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(a + 0.5)), min(self.w, int(b + 0.5))):
                    al = alpha(x, y) if callable(alpha) else alpha
                    self.blend(x, y, color, al)

    def ellipse(self, cx, cy, rx, ry, color, alpha=1.0):
        for y in range(max(0, int(cy - ry)), min(self.h, int(cy + ry) + 2)):
            for x in range(max(0, int(cx - rx)), min(self.w, int(cx + rx) + 2)):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1:
                    self.blend(x, y, color, alpha)

    def glow(self, cx, cy, radius, color, strength=1.0):
        """A soft round light: full at the centre, fading to nothing."""
        for y in range(max(0, int(cy - radius)), min(self.h, int(cy + radius) + 2)):
            for x in range(max(0, int(cx - radius)), min(self.w, int(cx + radius) + 2)):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5 / radius
                if d < 1:
                    self.blend(x, y, color, strength * (1 - d) ** 2)

    def text(self, x, y, s, color, scale=1):
        """Draws capital letters with the 5x7 font below."""
        for ch in s.upper():
            glyph = FONT.get(ch, FONT["?"])
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        self.rect(x + col * scale, y + row * scale,
                                  x + (col + 1) * scale, y + (row + 1) * scale, color)
            x += 6 * scale

    def png(self):
        rows = b"".join(b"\x00" + bytes(self.px[y * self.w * 3 : (y + 1) * self.w * 3])
                        for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)  # 8-bit RGB
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

    def bmp(self):
        """A 24-bit Windows bitmap: rows bottom-up, BGR, each padded to 4 bytes."""
        pad = (4 - self.w * 3 % 4) % 4
        rows = []
        for y in range(self.h - 1, -1, -1):
            row = bytearray()
            for x in range(self.w):
                i = (y * self.w + x) * 3
                row += bytes((self.px[i + 2], self.px[i + 1], self.px[i]))
            rows.append(bytes(row) + b"\x00" * pad)
        pixels = b"".join(rows)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(pixels),
                           2835, 2835, 0, 0)
        head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
        return head + info + pixels


# Our own 5x7 capitals, just enough for the titles drawn into pictures.
FONT = {
    " ": ["....."] * 7,
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
}

WHITE = (250, 250, 245)
RED = (190, 40, 40)
LIGHT = (255, 226, 120)
ROCK = (58, 52, 60)


# --- Pieces of the pictures -----------------------------------------------


def lighthouse(c, x, base, height, night=True):
    """A striped tower standing on `base`, centred on x. Returns the lantern's centre."""
    bw = height * 0.16  # half width at the foot
    tw = height * 0.10  # half width at the top
    bands = 5
    for i in range(bands):
        y0 = base - height * i / bands
        y1 = base - height * (i + 1) / bands
        w0 = bw + (tw - bw) * i / bands
        w1 = bw + (tw - bw) * (i + 1) / bands
        c.polygon([(x - w0, y0), (x + w0, y0), (x + w1, y1), (x - w1, y1)],
                  RED if i % 2 else WHITE)
    top = base - height
    # gallery, lantern glass, roof and vane
    c.rect(int(x - tw * 1.5), int(top - height * 0.03), int(x + tw * 1.5) + 1, int(top) + 1,
           (40, 40, 48))
    glass_top = top - height * 0.16
    c.rect(int(x - tw * 0.9), int(glass_top), int(x + tw * 0.9) + 1, int(top - height * 0.03),
           LIGHT if night else (150, 200, 225))
    for k in (-1, 0, 1):  # window bars
        bx = int(x + k * tw * 0.45)
        c.rect(bx, int(glass_top), bx + 1, int(top - height * 0.03), (60, 60, 70))
    c.polygon([(x - tw * 1.15, glass_top), (x + tw * 1.15, glass_top),
               (x, glass_top - height * 0.10)], RED)
    c.rect(int(x), int(glass_top - height * 0.15), int(x) + 1, int(glass_top - height * 0.09),
           (40, 40, 48))
    # a door and two small windows
    dw = max(1, int(bw * 0.35))
    c.rect(int(x - dw), int(base - height * 0.13), int(x + dw) + 1, int(base), (70, 45, 35))
    for f in (0.45, 0.72) if height >= 40 else ():
        wy = int(base - height * f)
        c.rect(int(x - 1), wy, int(x + 2), wy + max(2, int(height * 0.04)), (40, 60, 90))
    return x, (glass_top + top - height * 0.03) / 2


def beams(c, lx, ly, length, spread, angles):
    """Wedges of light from the lantern that fade towards their far end."""
    import math

    for a in angles:
        far = [(lx + math.cos(a + s) * length, ly + math.sin(a + s) * length)
               for s in (-spread, spread)]

        def fade(x, y, lx=lx, ly=ly):
            d = ((x - lx) ** 2 + (y - ly) ** 2) ** 0.5 / length
            return max(0.0, 0.55 * (1 - d))

        c.polygon([(lx, ly)] + far, LIGHT, fade)


def stars(c, count, max_y, seed):
    rnd = random.Random(seed)
    for _ in range(count):
        x, y = rnd.randrange(c.w), rnd.randrange(max_y)
        c.blend(x, y, (255, 255, 230), rnd.uniform(0.4, 1.0))


def sea(c, top, colour_top, colour_bottom, seed):
    c.vgradient(top, c.h, colour_top, colour_bottom)
    rnd = random.Random(seed)
    for _ in range(c.w * (c.h - top) // 90):  # short wave crests
        x = rnd.randrange(c.w)
        y = rnd.randrange(top + 2, c.h)
        n = rnd.randrange(3, 9)
        c.rect(x, y, x + n, y + 1, (200, 215, 235), 0.25)


def island(c, x, base, half):
    c.polygon([(x - half, base + 6), (x - half * 0.6, base - 4), (x - half * 0.2, base - 6),
               (x + half * 0.4, base - 5), (x + half * 0.8, base - 1), (x + half, base + 6)], ROCK)


# --- The pictures ---------------------------------------------------------


def night_scene(width, height, lx, horizon, tower, seed):
    import math

    c = Canvas(width, height)
    c.vgradient(0, horizon, (12, 18, 48), (70, 62, 110))
    stars(c, width * horizon // 260, horizon - 10, seed)
    sea(c, horizon, (28, 40, 78), (8, 14, 34), seed + 1)
    base = horizon + 4
    island(c, lx, base, tower * 0.55)
    x, ly = lighthouse(c, lx, base, tower)
    beams(c, x, ly, width * 0.9, 0.06, [math.pi + 0.12, -0.18])
    c.glow(x, ly, tower * 0.22, LIGHT, 0.9)
    # the light's path on the water
    for y in range(horizon + 1, height, 2):
        t = (y - horizon) / (height - horizon)
        c.rect(int(x - 2 - 12 * t), y, int(x + 3 + 12 * t), y + 1, LIGHT, 0.35 * (1 - t))
    return c


def splash():
    c = night_scene(400, 250, 305, 180, 120, seed=7)
    c.text(24, 34, "A SMALL GUIDE TO", WHITE, 2)
    c.text(24, 58, "LIGHTHOUSES", LIGHT, 3)
    c.text(24, 214, "A SAMPLE BOOK", (200, 205, 225), 1)
    return c


def cover():
    c = night_scene(240, 300, 150, 215, 124, seed=3)
    c.text(18, 20, "LIGHTHOUSES", LIGHT, 2)
    return c


def logo():
    """32x32: a tower on a round patch of sky; the bottom-left pixel is sea."""
    c = Canvas(32, 32, (30, 60, 120))
    c.vgradient(0, 24, (70, 130, 200), (150, 190, 230))
    c.rect(0, 24, 32, 32, (30, 60, 120))
    c.polygon([(2, 26), (9, 22), (23, 22), (30, 26)], ROCK)
    x, ly = lighthouse(c, 16, 24, 18, night=True)
    c.glow(x, ly, 6, LIGHT, 0.8)
    return c


def lantern():
    """The lantern room cut open: lamp, lens rings, glazing, roof, gallery."""
    c = Canvas(220, 180, (236, 240, 246))
    c.rect(20, 150, 200, 158, (60, 60, 70))  # gallery floor
    for x in range(24, 200, 12):  # railing posts
        c.rect(x, 134, x + 2, 150, (90, 90, 100))
    c.rect(20, 132, 200, 135, (90, 90, 100))
    c.rect(50, 40, 170, 150, (198, 222, 236))  # glazing
    for x in (50, 90, 130, 169):
        c.rect(x, 40, x + 2, 150, (80, 90, 100))
    c.polygon([(40, 42), (180, 42), (110, 6)], RED)  # roof
    c.ellipse(110, 6, 5, 5, (40, 40, 48))
    c.rect(106, 108, 115, 150, (70, 70, 80))  # pedestal
    c.glow(110, 95, 50, LIGHT, 0.7)
    for r, col in ((46, (200, 160, 60)), (36, (215, 175, 70)), (26, (230, 190, 80))):
        c.ellipse(110, 95, r * 0.55, r, col)  # lens rings, seen from the side
        c.ellipse(110, 95, r * 0.55 - 3, r - 3, (250, 235, 170))
    c.ellipse(110, 95, 9, 12, (255, 250, 220))
    c.ellipse(110, 97, 4, 6, (255, 170, 40))  # the flame
    return c


def characters():
    """Five light rhythms over twelve seconds, one per row."""
    patterns = [
        ("FIXED", [(0, 12)]),
        ("FLASH", [(0, 0.5), (4, 4.5), (8, 8.5)]),
        ("GROUP", [(0, 0.4), (1, 1.4), (6, 6.4), (7, 7.4)]),
        ("OCCULT", [(0, 2.5), (3, 5.5), (6, 8.5), (9, 11.5)]),
        ("ISO", [(0, 1), (2, 3), (4, 5), (6, 7), (8, 9), (10, 11)]),
    ]
    c = Canvas(380, 5 * 26 + 14, (245, 246, 250))
    left, right = 56, 372
    scale = (right - left) / 12
    for row, (name, spans) in enumerate(patterns):
        y = 8 + row * 26
        c.text(6, y + 6, name, (30, 40, 70), 1)
        c.rect(left, y, right, y + 18, (24, 30, 56))
        for a, b in spans:
            c.rect(int(left + a * scale), y + 3, int(left + b * scale), y + 15, LIGHT)
    for s in range(13):  # second marks
        x = int(left + s * scale)
        c.rect(min(x, right - 1), 5 * 26 + 8, min(x, right - 1) + 1, 5 * 26 + 12, (120, 120, 130))
    return c


def waves():
    """A small tile repeated along the top of every page."""
    import math

    c = Canvas(24, 18, (214, 228, 240))
    for x in range(24):
        crest = 9 + 3 * math.sin(x / 24 * 2 * math.pi)
        for y in range(18):
            if y >= crest:
                c.blend(x, y, (120, 160, 200), min(1.0, (y - crest) / 4 + 0.4))
    return c


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.relpath(path, HERE)}: {len(data)} bytes")


def main():
    images = os.path.join(BOOK, "IMAGES")
    write(os.path.join(images, "COVER.PNG"), cover().png())
    write(os.path.join(images, "LANTERN.PNG"), lantern().png())
    write(os.path.join(images, "CHARS.PNG"), characters().png())
    write(os.path.join(images, "WAVES.PNG"), waves().png())
    write(os.path.join(BOOK, "_book", "splash.bmp"), splash().bmp())
    write(os.path.join(BOOK, "_book", "logo.bmp"), logo().bmp())


if __name__ == "__main__":
    main()
