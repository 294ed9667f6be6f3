#!/usr/bin/env python3
"""Draws the video area's and the little-video window's toolbar pictures beside this script.

    python3 src/client/skin/draw_video_pictures.py
"""
import os

from draw_viewer_and_bar_pictures import HERE, Canvas, corners

# Normal, mouse over, pressed.
LOOKS = {"normal": (230, 230, 230, 255), "on": (80, 161, 255, 255), "down": (150, 150, 150, 255)}


def speaker(c, x, y, w, h, colour):
    """One large tile under a strip of three small ones."""
    small = w // 3
    for i in range(3):
        c.rect(x + i * small + 1, y, x + (i + 1) * small - 1, y + h // 4, colour)
    c.frame(x, y + h // 4 + 2, x + w, y + h, colour)


def grid(c, x, y, w, h, colour):
    for row in range(2):
        for col in range(2):
            c.frame(x + col * w // 2 + 1, y + row * h // 2 + 1,
                    x + (col + 1) * w // 2 - 1, y + (row + 1) * h // 2 - 1, colour)


def shape(c, cx, cy, w, h, colour):
    c.frame(cx - w // 2, cy - h // 2, cx + w // 2, cy + h // 2, colour)


def floating(c, colour):
    c.frame(26, 14, 50, 34, colour)
    c.rect(38, 26, 56, 40, colour)


def video_toolbar():
    folder = os.path.join(HERE, "video")
    background = Canvas(4, 52, (28, 28, 28, 220))
    os.makedirs(folder, exist_ok=True)
    background.save(os.path.join(folder, "background.png"))
    for look, colour in LOOKS.items():
        os.makedirs(os.path.join(folder, look), exist_ok=True)
        pictures = {
            "zjrst.png": lambda c: speaker(c, 28, 14, 24, 24, colour),
            "ppst.png": lambda c: grid(c, 28, 14, 24, 24, colour),
            "bl_16.png": lambda c: shape(c, 40, 26, 32, 18, colour),
            "bl_4.png": lambda c: shape(c, 40, 26, 24, 18, colour),
            "fdsp.png": lambda c: floating(c, colour),
            "qp.png": lambda c: corners(c, 28, 14, 52, 38, colour, 7, False),
            "ck.png": lambda c: corners(c, 28, 14, 52, 38, colour, 7, True),
        }
        for name, draw in pictures.items():
            canvas = Canvas(80, 52)
            draw(canvas)
            canvas.save(os.path.join(folder, look, name))


def little_toolbar():
    folder = os.path.join(HERE, "lessvideo")
    os.makedirs(folder, exist_ok=True)
    for suffix, colour in (("1", LOOKS["normal"]), ("2", LOOKS["on"])):
        pictures = {
            "min": lambda c: c.rect(6, 16, 18, 19, colour),
            "zhujiangren": lambda c: speaker(c, 5, 6, 14, 14, colour),
            "pingpu": lambda c: grid(c, 5, 6, 14, 14, colour),
            "43": lambda c: shape(c, 12, 13, 12, 10, colour),
            "169": lambda c: shape(c, 12, 13, 16, 10, colour),
        }
        for name, draw in pictures.items():
            canvas = Canvas(24, 26)
            draw(canvas)
            canvas.save(os.path.join(folder, name + suffix + ".png"))


def main():
    video_toolbar()
    little_toolbar()


if __name__ == "__main__":
    main()
