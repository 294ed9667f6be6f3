#!/usr/bin/env python3
"""Draws the participant-row and chat pictures of the client (our own simple shapes).

Run from this folder: python3 make_roster_pictures.py. Writes userinfo/*.png, chat/*.png and
images/audio.png; needs nothing beyond the standard library.
"""
import math
import os
import struct
import zlib

BLUE = (0x50, 0xA1, 0xFF, 255)
GREY = (0x9A, 0xA4, 0xB0, 255)
RED = (0xE8, 0x4C, 0x3D, 255)
DARK = (0x60, 0x60, 0x60, 255)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def fill(self, inside, colour):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
        self.fill(inside, colour)

    def save(self, path):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(png)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return math.hypot(x - cx, y - cy) <= r
    return inside


def triangle(a, b, c):
    def sign(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])

    def inside(x, y):
        p = (x, y)
        d1, d2, d3 = sign(p, a, b), sign(p, b, c), sign(p, c, a)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside


def camera(open_, receive):
    c = Canvas(24, 23)
    colour = BLUE if open_ else GREY
    c.fill(rounded_rect(2, 6, 16, 17, 2), colour)
    c.fill(triangle((16, 11.5), (22, 7), (22, 16)), colour)
    if not receive:
        c.line(3, 20, 21, 3, 2.2, RED)
    return c


def speaker(open_, receive):
    c = Canvas(24, 23)
    colour = BLUE if open_ else GREY
    c.fill(rounded_rect(3, 8, 8, 15, 1), colour)
    c.fill(triangle((7, 11.5), (14, 4), (14, 19)), colour)
    for radius in (4, 7):
        c.fill(lambda x, y, r=radius: abs(math.hypot(x - 14, y - 11.5) - r) <= 0.9 and x > 15.5,
               colour)
    if not receive:
        c.line(3, 20, 21, 3, 2.2, RED)
    return c


def pencil():
    c = Canvas(14, 14)
    c.line(3, 11, 11, 3, 3, DARK)
    c.fill(triangle((1, 13), (2.2, 9.5), (4.5, 11.8)), DARK)
    return c


def save_icon():
    c = Canvas(18, 18)
    c.fill(rounded_rect(2, 2, 16, 16, 2), BLUE)
    c.fill(rounded_rect(5, 2.5, 13, 7, 0.5), (255, 255, 255, 255))
    c.fill(rounded_rect(5, 10, 13, 15, 0.5), (255, 255, 255, 255))
    return c


def drop_down():
    c = Canvas(10, 6)
    c.fill(triangle((0.5, 0.5), (9.5, 0.5), (5, 5.5)), (0x80, 0x80, 0x80, 255))
    return c


def audio_image():
    c = speaker(True, True)
    return c


def main():
    for open_ in (False, True):
        for receive in (False, True):
            state = ("receive" if receive else "notreceive") + "_" + ("open" if open_ else "notopen")
            camera(open_, receive).save(f"userinfo/btn_userinfo_camera_{state}_normal.png")
            speaker(open_, receive).save(f"userinfo/btn_userinfo_speaker_{state}_normal.png")
    pencil().save("userinfo/btn_userinfo_modify_normal.png")
    save_icon().save("chat/saveoff.png")
    drop_down().save("chat/drop-down.png")
    audio_image().save("images/audio.png")


if __name__ == "__main__":
    main()
