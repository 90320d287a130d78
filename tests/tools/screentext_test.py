#!/usr/bin/env python3
"""The page tools/fedriver/screentext.py makes for the OCR reader, against
the same page made by ImageMagick alone (its brightness, threshold and
morphology operators), on small shots drawn here: straight runs on and
near the image's edges, across and down, each a pixel either side of the
length taken out, and grey levels a step either side of each cut, in each
channel. A shot the page maker cannot read is refused. The solid areas
(pictures) a second page leaves out are those lit both ways for at least
their run."""
import importlib.util
import os
import pathlib
import random
import shutil
import struct
import subprocess
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "fedriver" / "screentext.py"
spec = importlib.util.spec_from_file_location("screentext", TOOL)
screentext = importlib.util.module_from_spec(spec)
spec.loader.exec_module(screentext)

WIDTH, HEIGHT = 150, 130


def picture():
    """Rows of (red, green, blue) pixels, from the top."""
    rng = random.Random(7)
    px = [[(rng.choice((0, 40, 255)),) * 3 if rng.random() < 0.2 else (0, 0, 0) for _ in range(WIDTH)]
          for _ in range(HEIGHT)]
    line = screentext.LINE
    white = (255, 255, 255)
    # Runs across: from the left edge, to the right edge, inside, a whole
    # row; lengths either side of the one taken out.
    y = 2
    for length in range(line // 2 - 2, line // 2 + 3):
        for x in range(length):
            px[y][x] = white
        for x in range(WIDTH - length, WIDTH):
            px[y + 1][x] = white
        y += 3
    for length in (line - 1, line, line + 1):
        for x in range(20, 20 + length):
            px[y][x] = white
        y += 3
    px[y] = [white] * WIDTH
    # Runs down, the same.
    x = 3
    for length in range(line // 2 - 2, line // 2 + 3):
        for yy in range(length):
            px[yy][x] = white
        for yy in range(HEIGHT - length, HEIGHT):
            px[yy][x + 1] = white
        x += 3
    for length in (line - 1, line, line + 1):
        for yy in range(30, 30 + length):
            px[yy][x] = white
        x += 3
    # Grey levels a step either side of each cut, in one channel at a time.
    levels = sorted({v for cut in screentext.CUTS for v in range(256) if abs(v * 100 - cut * 255) <= 255})
    for i, v in enumerate(levels):
        for channel in range(3):
            colour = [0, 0, 0]
            colour[channel] = v
            for dx in range(3):
                px[100 + channel * 3 + dx // 3][40 + i * 4 + dx] = tuple(colour)
    return px


def write_bmp(path, px, bits=24, top_down=False):
    size = bits // 8
    stride = (WIDTH * size + 3) // 4 * 4
    rows = []
    for row in px if top_down else reversed(px):
        data = b"".join(bytes((b, g, r)) + (b"\xff" if size == 4 else b"") for r, g, b in row)
        rows.append(data + bytes(stride - len(data)))
    body = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, WIDTH, -HEIGHT if top_down else HEIGHT, 1, bits, 0, len(body), 2834,
                          2834, 0, 0)
    with open(path, "wb") as f:
        f.write(header + body)


def imagemagick_page(shot, page):
    """The page as ImageMagick makes it with its own operators."""
    line = screentext.LINE
    command = ["convert", shot, "-colorspace", "HSB", "-channel", "B", "-separate", "+channel", "-write", "mpr:bright",
               "+delete"]
    for cut in screentext.CUTS:
        command += ["(", "mpr:bright", "-threshold", "%d%%" % cut,
                    "(", "-clone", "0", "-morphology", "Open", "rectangle:%dx1" % line, ")",
                    "(", "-clone", "0", "-morphology", "Open", "rectangle:1x%d" % line, ")",
                    "(", "-clone", "1,2", "-compose", "Lighten", "-composite", ")", "-delete", "1,2",
                    "-compose", "Difference", "-composite", ")"]
    command += ["-append", "-negate", "-resize", "200%", "+repage", "-depth", "8", page]
    subprocess.run(command, check=True, env=dict(os.environ, MAGICK_THREAD_LIMIT="1"))


@unittest.skipUnless(shutil.which("convert"), "ImageMagick's convert is needed")
class PageTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.dir = pathlib.Path(self.work.name)

    def tearDown(self):
        self.work.cleanup()

    def test_page_is_imagemagicks_for_every_layout(self):
        px = picture()
        write_bmp(self.dir / "shot.bmp", px)
        imagemagick_page(str(self.dir / "shot.bmp"), str(self.dir / "reference.pgm"))
        reference = (self.dir / "reference.pgm").read_bytes()
        for bits, top_down in ((24, False), (24, True), (32, False), (32, True)):
            with self.subTest(bits=bits, top_down=top_down):
                write_bmp(self.dir / "in.bmp", px, bits, top_down)
                screentext.page_of(str(self.dir / "in.bmp"), str(self.dir / "in.png"), str(self.dir / "page.pgm"))
                self.assertEqual((self.dir / "page.pgm").read_bytes(), reference)
                self.assertTrue((self.dir / "in.png").read_bytes().startswith(b"\x89PNG"))

    def test_shots_it_cannot_read_are_refused(self):
        write_bmp(self.dir / "good.bmp", picture())
        good = (self.dir / "good.bmp").read_bytes()
        bad = {
            "short": good[:-1],
            "header": good[:40],
            "magic": b"XM" + good[2:],
            "bits": good[:28] + struct.pack("<H", 8) + good[30:],
            "compressed": good[:30] + struct.pack("<I", 1) + good[34:],
            "width": good[:18] + struct.pack("<i", 0) + good[22:],
            "offset": good[:10] + struct.pack("<I", 60) + good[14:],
        }
        for name, data in bad.items():
            with self.subTest(name=name):
                (self.dir / "bad.bmp").write_bytes(data)
                with self.assertRaises(screentext.ShotError):
                    screentext.read_bmp(str(self.dir / "bad.bmp"))


class SolidAreaTest(unittest.TestCase):
    def test_only_areas_as_thick_as_solid_both_ways_are_taken(self):
        width, height = 60, 50
        solid = screentext.SOLID
        cut = bytearray(width * height)

        def fill(x0, y0, w, h):
            for y in range(y0, y0 + h):
                cut[y * width + x0:y * width + x0 + w] = b"\xff" * w

        fill(0, 0, solid, solid)  # a picture at the corner: taken whole
        fill(30, 0, solid - 1, 40)  # a stroke a pixel too thin across: kept
        fill(0, 30, 28, solid - 1)  # a bar a pixel too short down: kept
        fill(50, 10, 3, 30)  # a character's stem: kept
        got = screentext.solid_areas(bytes(cut), width, height)
        for y in range(height):
            for x in range(width):
                want = 255 if x < solid and y < solid else 0
                self.assertEqual(got[y * width + x], want, (x, y))


if __name__ == "__main__":
    unittest.main()
