#!/usr/bin/env python3
"""Draws the conference window's toolbar pictures as PNG files in maintoolbar/ beside this script.

Each button picture fills its 82 x 62 slot: a plain symbol over a caption bar left empty, in three
looks (normal, on = hovered, down = pressed). Plain Python, so that they can be drawn again:
    python3 src/client/skin/draw_maintoolbar_pictures.py
"""
import os

from draw_viewer_and_bar_pictures import HERE, Canvas

OUT = os.path.join(HERE, "maintoolbar")
LOOKS = {"normal": (210, 214, 220, 255), "on": (255, 255, 255, 255), "down": (80, 161, 255, 255)}
RED = (232, 60, 60, 255)


def disc(canvas, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < canvas.width and 0 <= y < canvas.height:
                canvas.pixels[y][x] = colour


def slash(canvas, colour):
    for i in range(26):
        canvas.rect(28 + i, 8 + i, 31 + i, 10 + i, RED)


def microphone(c, colour):
    c.rect(37, 9, 45, 27, colour)
    c.frame(32, 20, 50, 32, colour)
    c.rect(32, 9, 50, 20, (0, 0, 0, 0))
    c.rect(37, 9, 45, 27, colour)
    c.rect(40, 32, 42, 37, colour)
    c.rect(35, 37, 47, 39, colour)


def camera(c, colour):
    c.rect(27, 14, 47, 32, colour)
    c.rect(47, 19, 55, 27, colour)
    disc(c, 37, 23, 4, (40, 44, 52, 255))


def plus(c, colour):
    c.rect(39, 9, 43, 37, colour)
    c.rect(27, 21, 55, 25, colour)


def speech(c, colour):
    c.rect(27, 10, 55, 30, colour)
    c.rect(31, 30, 35, 36, colour)
    for x in (33, 41, 49):
        c.rect(x - 2, 19, x + 1, 22, (40, 44, 52, 255))


def people(c, colour):
    disc(c, 35, 15, 5, colour)
    disc(c, 48, 15, 5, colour)
    c.rect(27, 23, 43, 36, colour)
    c.rect(41, 23, 56, 36, colour)


def gear(c, colour):
    disc(c, 41, 23, 11, colour)
    for x0, y0, x1, y1 in ((39, 8, 43, 38), (26, 21, 56, 25)):
        c.rect(x0, y0, x1, y1, colour)
    disc(c, 41, 23, 4, (40, 44, 52, 255))


def leave(c, colour):
    c.frame(28, 9, 46, 37, colour)
    c.rect(40, 21, 56, 25, colour)
    for i in range(5):
        c.rect(51 + i, 17 + i, 53 + i, 19 + i, colour)
        c.rect(51 + i, 27 - i, 53 + i, 29 - i, colour)


def document(c, colour):
    c.rect(30, 8, 52, 38, colour)
    for y in (15, 21, 27):
        c.rect(34, y, 48, y + 2, (40, 44, 52, 255))


def screen(c, colour):
    c.frame(25, 9, 57, 31, colour)
    c.rect(39, 31, 43, 35, colour)
    c.rect(33, 35, 49, 37, colour)


BUTTONS = {
    "gbyp.png": (microphone, False), "dkyp.png": (microphone, True),
    "gbsp.png": (camera, False), "dksp.png": (camera, True),
    "xj.png": (plus, False), "lt.png": (speech, False), "rylb.png": (people, False),
    "sz.png": (gear, False), "tc.png": (leave, False),
    "wdgx.png": (document, False), "pmgx.png": (screen, False),
}


def main():
    for look, colour in LOOKS.items():
        os.makedirs(os.path.join(OUT, look), exist_ok=True)
        for name, (draw, crossed) in BUTTONS.items():
            canvas = Canvas(82, 62)
            draw(canvas, colour)
            if crossed:  # the function that opens a device shows it off
                slash(canvas, colour)
            canvas.save(os.path.join(OUT, look, name))
    background = Canvas(4, 62)
    for y in range(62):
        shade = 52 - y // 4
        background.rect(0, y, 4, y + 1, (shade, shade + 2, shade + 6, 235))
    background.save(os.path.join(OUT, "background.png"))
    os.makedirs(os.path.join(OUT, "msg"), exist_ok=True)
    small = Canvas(10, 10)
    disc(small, 5, 5, 4, RED)
    small.save(os.path.join(OUT, "msg", "qp_x.png"))
    big = Canvas(18, 10)
    disc(big, 5, 5, 4, RED)
    disc(big, 12, 5, 4, RED)
    big.rect(5, 1, 13, 10, RED)
    big.save(os.path.join(OUT, "msg", "qp_d.png"))


if __name__ == "__main__":
    main()
