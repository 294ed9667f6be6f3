#!/usr/bin/env python3
"""make_skin.py: draws the client's own pictures (PNG and GIF) into the folders beside it.

Plain shapes only, drawn with antialiased coverage, so the pictures need no image library:
run `python3 src/client/skin/make_skin.py` after changing a shape and commit the output.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BLUE = (0x50, 0xA1, 0xFF)
DARK_BLUE = (0x44, 0x90, 0xF7)
RED = (0xE8, 0x00, 0x00)
GREY = (0xB8, 0xB8, 0xB8)
WHITE = (0xFF, 0xFF, 0xFF)


class Canvas:
    """RGBA pixels; shapes are signed-distance functions painted with 4x4 supersampling."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(background) for _ in range(width * height)]

    def paint(self, inside, colour, alpha=1.0):
        for y in range(self.height):
            for x in range(self.width):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4)
                           for i in range(4) for j in range(4))
                if hits:
                    self._blend(x, y, colour, alpha * hits / 16)

    def _blend(self, x, y, colour, a):
        p = self.pixels[y * self.width + x]
        da = p[3] / 255
        out_a = a + da * (1 - a)
        for c in range(3):
            p[c] = round((colour[c] * a + p[c] * da * (1 - a)) / out_a) if out_a else 0
        p[3] = round(out_a * 255)

    def circle(self, cx, cy, r, colour, alpha=1.0):
        self.paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, alpha)

    def ring(self, cx, cy, r, width, colour):
        self.paint(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2, colour)

    def rounded(self, x0, y0, x1, y1, radius, colour, alpha=1.0):
        def inside(x, y):
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= radius * radius
        self.paint(inside, colour, alpha)

    def png(self, path):
        rows = b"".join(b"\0" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width]
                                      for v in p) for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        write(path, b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
              chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def gif(path, frames, delay_cs):
    """Frames of opaque RGB canvases, one shared palette, looping for ever."""
    width, height = frames[0].width, frames[0].height
    colours = sorted({tuple(p[:3]) for f in frames for p in f.pixels})
    assert len(colours) <= 256, "too many colours for one palette"
    palette = colours + [(0, 0, 0)] * (256 - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0))
    out += bytes(v for c in palette for v in c)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for f in frames:
        out += b"\x21\xF9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        out += b"\x08" + blocks(lzw([index[tuple(p[:3])] for p in f.pixels]))
    out += b"\x3B"
    write(path, bytes(out))


def lzw(symbols):
    """LZW with 9-bit codes and a clear code before the table would need a tenth bit."""
    clear, end = 256, 257
    bits, nbits, out = 0, 0, bytearray()

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    for i, s in enumerate(symbols):
        if i % 250 == 0:
            emit(clear)
        emit(s)
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def blocks(data):
    return b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                    for i in range(0, len(data), 255)) + b"\x00"


def write(path, data):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def site_help():
    # An address bar with a globe and a typed address: where the server address is found.
    c = Canvas(201, 41)
    c.rounded(1, 4, 200, 37, 8, WHITE)
    c.paint(lambda x, y: (1 <= x <= 200 and 4 <= y <= 37) and not (3 <= x <= 198 and 6 <= y <= 35),
            BLUE)
    c.ring(19, 20.5, 8, 2, BLUE)
    c.paint(lambda x, y: abs(x - 19) <= 1 and abs(y - 20.5) <= 8, BLUE)
    c.paint(lambda x, y: abs(y - 20.5) <= 1 and abs(x - 19) <= 8, BLUE)
    c.rounded(36, 16, 150, 25, 4, GREY)
    c.rounded(156, 16, 186, 25, 4, DARK_BLUE)
    c.png("login/siteget.png")


def guide():
    # A round "i": help.
    c = Canvas(16, 16)
    c.circle(8, 8, 7.5, BLUE)
    c.circle(8, 4.5, 1.4, WHITE)
    c.rounded(6.8, 6.8, 9.2, 12.5, 1, WHITE)
    c.png("login/guide.png")


def logo():
    # Three participants around a table: the program's mark.
    c = Canvas(101, 51)
    c.rounded(28, 3, 73, 48, 10, BLUE)
    for cx in (39, 50.5, 62):
        c.circle(cx, 19, 4.5, WHITE)
        c.paint(lambda x, y, cx=cx: (x - cx) ** 2 / 49 + (y - 33) ** 2 / 36 <= 1 and y <= 31,
                WHITE)
    c.rounded(34, 33, 67, 38, 2, WHITE)
    c.png("set/logo.png")


def loading():
    # Eight dots around a circle, the bright one moving on each frame.
    frames = []
    for step in range(8):
        c = Canvas(40, 40, (255, 255, 255, 255))
        for k in range(8):
            angle = 2 * math.pi * k / 8
            fade = ((k - step) % 8) / 8
            c.circle(20 + 13 * math.sin(angle), 20 - 13 * math.cos(angle), 3.5, BLUE,
                     1.0 - 0.8 * fade)
        frames.append(quantised(c))
    gif("login/loading.gif", frames, 10)


def remind():
    # A red round "!": something went wrong.
    c = Canvas(51, 51, (255, 255, 255, 255))
    c.circle(25.5, 25.5, 22, RED)
    c.rounded(22.5, 11, 28.5, 30, 3, WHITE)
    c.circle(25.5, 37, 3.5, WHITE)
    gif("login/remind.gif", [quantised(c)], 0)


def quantised(canvas):
    # Few enough colours for one GIF palette: each channel to 16 levels.
    for p in canvas.pixels:
        for i in range(3):
            p[i] = min(255, round(p[i] / 17) * 17)
    return canvas


if __name__ == "__main__":
    site_help()
    guide()
    logo()
    loading()
    remind()
