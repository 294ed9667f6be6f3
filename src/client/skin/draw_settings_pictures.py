#!/usr/bin/env python3
"""Draws the settings window's pictures (the logo is make_skin.py's) and writes its test sound
beside this script.

    python3 src/client/skin/draw_settings_pictures.py
"""
import math
import os
import struct

from draw_viewer_and_bar_pictures import HERE, Canvas

OFF = (120, 120, 120, 255)
ON = (80, 161, 255, 255)
# The test sound: 16 kHz mono signed 16-bit samples, 112,920 of them (about 7 s).
SOUND_RATE = 16000
SOUND_SAMPLES = 112920


def speaker(c, colour):
    c.rect(12, 20, 20, 30, colour)
    for i in range(10):
        c.rect(20 + i, 20 - i, 21 + i, 30 + i, colour)
    for r in (6, 11):
        for a in range(-40, 41, 4):
            x = int(32 + r * math.cos(math.radians(a)))
            y = int(25 + r * math.sin(math.radians(a)))
            c.rect(x, y, x + 2, y + 2, colour)


def camera(c, colour):
    c.frame(9, 16, 32, 34, colour, 3)
    for i in range(8):
        c.rect(33 + i, 21 - i // 2, 34 + i, 29 + i // 2, colour)


def document(c, colour):
    c.frame(14, 9, 36, 41, colour, 3)
    for y in (17, 23, 29):
        c.rect(19, y, 31, y + 2, colour)


def about(c, colour):
    c.frame(12, 12, 38, 38, colour, 3)
    c.rect(23, 17, 27, 21, colour)
    c.rect(23, 24, 27, 34, colour)


def record(c, colour):
    for y in range(50):
        for x in range(50):
            if (x - 25) ** 2 + (y - 25) ** 2 <= 100:
                c.pixels[y][x] = colour


def power(c, colour):
    c.frame(13, 15, 37, 38, colour, 3)
    c.rect(23, 8, 27, 26, colour)


def folder(c):
    c.rect(2, 5, 9, 8, (230, 180, 60, 255))
    c.rect(2, 7, 19, 17, (240, 196, 80, 255))


def test_sound(path):
    """Three rising notes that repeat, each faded in and out."""
    notes = (523.25, 659.25, 783.99)
    note_length = SOUND_RATE // 2
    samples = []
    for n in range(SOUND_SAMPLES):
        note = notes[(n // note_length) % len(notes)]
        t = (n % note_length) / note_length
        envelope = min(1.0, t * 20) * (1.0 - t) ** 2
        samples.append(int(12000 * envelope * math.sin(2 * math.pi * note * n / SOUND_RATE)))
    with open(path, "wb") as out:
        out.write(struct.pack("<%dh" % len(samples), *samples))


def main():
    folder_path = os.path.join(HERE, "set")
    os.makedirs(folder_path, exist_ok=True)
    icons = {
    "audio" : speaker, "video" : camera, "document" : document, "about" : about, "record" : record}
    for name, draw in icons.items():
        for state, colour in (("off", OFF), ("on", ON)):
            canvas = Canvas(50, 50)
            draw(canvas, colour)
            canvas.save(os.path.join(folder_path, "%s%s.png" % (name, state)))
    canvas = Canvas(50, 50)
    power(canvas, OFF)
    canvas.save(os.path.join(folder_path, "poweroff.png"))
    canvas = Canvas(21, 21)
    folder(canvas)
    canvas.save(os.path.join(folder_path, "fileicon.png"))
    res = os.path.join(HERE, "res")
    os.makedirs(res, exist_ok=True)
    test_sound(os.path.join(res, "wave_cn.pcm"))
    test_sound(os.path.join(res, "wave_cn_level.pcm"))
    names = sorted(os.listdir(folder_path))
    lines = ['<RCC>', '    <qresource prefix="/">']
    lines += ['        <file alias="src/skin/set/%s">set/%s</file>' % (n, n) for n in names]
    lines += ['        <file alias="src/res/%s">res/%s</file>' % (n, n)
              for n in ("wave_cn.pcm", "wave_cn_level.pcm")]
    lines += ['    </qresource>', '</RCC>']
    with open(os.path.join(HERE, "set.qrc"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
