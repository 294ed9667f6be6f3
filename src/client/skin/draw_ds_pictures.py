#!/usr/bin/env python3
"""Draws the document panel's toolbar pictures as PNG files in ds/ beside this script.

Arrows are 20 x 52, tabs 80 x 52, the display-mode button 45 x 52, the save and screen-mode
buttons 80 x 52; each in three looks (normal, mouse over, pressed) and the tabs also selected.
Plain Python, so that they can be drawn again:
    python3 src/client/skin/draw_ds_pictures.py
"""
import os

from draw_viewer_and_bar_pictures import HERE, Canvas, corners

OUT = os.path.join(HERE, "ds")
LOOKS = {"normal": (210, 214, 220, 255), "mouseover": (255, 255, 255, 255),
         "keypress": (80, 161, 255, 255)}
SELECTED = (255, 200, 60, 255)
DARK = (40, 44, 52, 255)


def arrow(c, colour, left):
    for i in range(7):
        x = 6 + i if left else 13 - i
        c.rect(x, 26 - i, x + 1, 27 + i, colour)


def document(c, colour):
    c.rect(30, 6, 50, 30, colour)
    for y in (12, 17, 22):
        c.rect(33, y, 47, y + 2, DARK)


def whiteboard(c, colour):
    c.frame(24, 6, 56, 28, colour)
    c.rect(38, 28, 42, 33, colour)
    for i in range(10):
        c.rect(30 + 2 * i, 22 - i, 32 + 2 * i, 24 - i, colour)


def one_to_one(c, colour):
    c.frame(9, 14, 37, 38, colour)
    c.rect(15, 21, 17, 32, colour)
    c.rect(21, 24, 24, 27, colour)
    c.rect(21, 29, 24, 32, colour)
    c.rect(28, 21, 30, 32, colour)


def auto_size(c, colour):
    c.frame(9, 14, 37, 38, colour)
    corners(c, 14, 19, 32, 33, colour, 4, inward=False)


def save(c, colour):
    c.rect(28, 12, 52, 40, colour)
    c.rect(33, 12, 47, 21, DARK)
    c.rect(42, 14, 45, 19, colour)
    c.rect(32, 27, 48, 37, DARK)


def screen_full(c, colour):
    corners(c, 28, 14, 52, 38, colour, 7, inward=False)


def screen_small(c, colour):
    corners(c, 28, 14, 52, 38, colour, 7, inward=True)


def tab(draw, outline):
    def picture(c, colour):
        draw(c, colour)
        if outline:
            c.frame(1, 1, 79, 51, outline)
    return picture


BUTTONS = {
    "btn_ds_prev": (20, lambda c, colour: arrow(c, colour, True)),
    "btn_ds_next": (20, lambda c, colour: arrow(c, colour, False)),
    "btn_ds_doc": (80, tab(document, None)),
    "btn_ds_wb": (80, tab(whiteboard, None)),
    "btn_ds_displaymode1to1": (45, one_to_one),
    "btn_ds_displaymodeautosize": (45, auto_size),
    "btn_ds_save": (80, save),
    "btn_ds_screenfull": (80, screen_full),
    "btn_ds_screensmall": (80, screen_small),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (width, draw) in BUTTONS.items():
        for look, colour in LOOKS.items():
            canvas = Canvas(width, 52)
            draw(canvas, colour)
            canvas.save(os.path.join(OUT, "%s_%s.png" % (name, look)))
    for name, draw in (("btn_ds_doc", document), ("btn_ds_wb", whiteboard)):
        canvas = Canvas(80, 52)
        draw(canvas, SELECTED)
        canvas.rect(4, 48, 76, 51, SELECTED)
        canvas.save(os.path.join(OUT, "%s_selected.png" % name))
    with open(os.path.join(HERE, "ds.qrc"), "w") as qrc:
        qrc.write("<RCC>\n    <qresource prefix=\"/\">\n")
        for file in sorted(os.listdir(OUT)):
            qrc.write("        <file alias=\"src/skin/ds/%s\">ds/%s</file>\n" % (file, file))
        qrc.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
