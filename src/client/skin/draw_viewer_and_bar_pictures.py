#!/usr/bin/env python3
"""Draws the desktop viewer's and the minimised bar's pictures as PNG files beside this script.

Plain Python (zlib and struct only), so that the pictures can be drawn again on any machine:
    python3 src/client/skin/draw_viewer_and_bar_pictures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour, line=2):
        self.rect(x0, y0, x1, y0 + line, colour)
        self.rect(x0, y1 - line, x1, y1, colour)
        self.rect(x0, y0, x0 + line, y1, colour)
        self.rect(x1 - line, y0, x1, y1, colour)

    def save(self, path):
        raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row)
                       for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def corners(canvas, x0, y0, x1, y1, colour, arm, inward):
    """Four corner marks; inward marks point to the centre (back to a window)."""
    line = 2
    for cx, dx in ((x0, 1), (x1 - 1, -1)):
        for cy, dy in ((y0, 1), (y1 - 1, -1)):
            if inward:
                cx2, cy2 = cx + dx * arm, cy + dy * arm
                canvas.rect(min(cx, cx2), cy2, max(cx, cx2) + 1, cy2 + line, colour)
                canvas.rect(cx2, min(cy, cy2), cx2 + line, max(cy, cy2) + 1, colour)
            else:
                canvas.rect(min(cx, cx + dx * arm), cy, max(cx, cx + dx * arm) + 1, cy + line, colour)
                canvas.rect(cx, min(cy, cy + dy * arm), cx + line, max(cy, cy + dy * arm) + 1, colour)


def viewer_button(name, inward):
    canvas = Canvas(80, 52)
    corners(canvas, 28, 14, 52, 38, (255, 255, 255, 255), 7, inward)
    canvas.save(os.path.join(HERE, "as", name))


def bar_button(name, kind, colour):
    canvas = Canvas(25, 26)
    if kind == "restore":
        canvas.frame(9, 6, 19, 14, colour)
        canvas.frame(6, 10, 16, 19, colour)
    else:
        canvas.frame(6, 7, 19, 19, colour)
        canvas.rect(6, 7, 19, 10, colour)
    canvas.save(os.path.join(HERE, "lessvideo", name))


def main():
    os.makedirs(os.path.join(HERE, "as"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "lessvideo"), exist_ok=True)
    viewer_button("qp.png", inward=False)  # go full screen
    viewer_button("ck.png", inward=True)   # back to a window
    Canvas(4, 4, (70, 70, 70, 255)).save(os.path.join(HERE, "lessvideo", "Notransp.png"))
    looks = {"1": (230, 230, 230, 255), "2": (80, 161, 255, 255), "3": (150, 150, 150, 255)}
    for suffix, colour in looks.items():
        bar_button("huanyuan%s.png" % suffix, "restore", colour)
        bar_button("max%s.png" % suffix, "maximise", colour)


if __name__ == "__main__":
    main()
