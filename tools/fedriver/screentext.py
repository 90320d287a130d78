#!/usr/bin/env python3
"""Reads the text on a screenshot of the game with the Tesseract OCR reader
and checks that the texts of the given text keys are among what it reads.

    screentext.py SHOT --table AllText<tag>.txt [--png OUT.png] [KEY|TEMPLATE...]

SHOT is a screenshot the front-end driver wrote (BMP). The texts are looked
up in the language source the string table is made from (data/language),
as the game looks them up: "PC" + key first, then the key. A TEMPLATE is a
text the game builds from the table's texts and values of its own, written
with each looked-up text as {KEY}: "{FEText.Par} 4 {Text.Gshot} 1" is the
table's "Par", then 4, then its "Shot", then 1. An argument with braces or
a space, or without a dot, is a template ("Flimzo" stands for itself); any
other is a key. The game draws light text on dark boxes with lighter
frames, which throws the reader's own binarisation; so the shot's
brightness (the largest of red, green and blue) is cut at three levels,
from one that keeps grey text to one that drops the grey frames, the long
straight runs of frames and bars are taken out of each cut, the cuts are
stacked into one page, dark on light and at twice the size, and the reader
reads that page as blocks of text and, when a text is still missing, again
as sparse text and then as one block of lines across the page, the lines
of every reading kept. When a text is missing after those, the page is made
again with the solid areas (pictures beside the text: pixels lit in runs of
SOLID or more both across and down, far thicker than a character's stroke)
taken out as well, and read in the same layouts. A text is found when its words follow one another
in what was read (line breaks and the punctuation around words do not
count). Prints every line read and a line per key; status 0 when every
text was found, 1 when one was not, 2 when the shot, the table,
ImageMagick's convert or tesseract cannot be used.
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

# Brightness cuts (percent of white): the lowest keeps the grey text of
# disabled buttons, the middle gold and dimmed text, the upper drops the
# boxes' grey frames.
CUTS = (35, 70, 85)
# The shortest straight run, in shot pixels, taken for a frame or a bar
# rather than a stroke of a character.
LINE = 50
# The reader's page layouts: the whole page in blocks, then sparse text,
# which finds the short labels of narrow menu rows and lit buttons that
# the block layout passes over, then one block of lines across the page,
# which keeps a table's row whole where the other two split its columns
# apart (or leave one out).
PAGE_MODES = ("3", "11", "6")
# The least run, in shot pixels, across and down, of a solid area: a picture
# beside a text (a hole's drawing) whose scraps the reader otherwise takes
# for letters between the text's words. The thickest stroke of the game's
# text is well under it.
SOLID = 16


def load_table(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or "\t" not in line:
                continue
            key, text = line.split("\t", 1)
            table[key] = text
    return table


def look_up(table, key):
    return table.get("PC" + key, table.get(key))


def expand(table, item):
    """The text an argument stands for: a key's text, or a template with
    every {KEY} replaced by its text; None when a key has no text."""
    if "{" not in item and " " not in item and "." in item:
        return look_up(table, item)
    out, rest = "", item
    while "{" in rest:
        before, _, after = rest.partition("{")
        key, closed, rest = after.partition("}")
        text = look_up(table, key) if closed else None
        if text is None:
            return None
        out += before + text
    return out + rest


def words(text):
    """The words of a text: split at white space and line-break escapes, the
    punctuation around each word dropped."""
    out = []
    for w in text.replace("\\n", " ").split():
        w = re.sub(r"^\W+|\W+$", "", w)
        if w:
            out.append(w)
    return out


def contains(haystack, needle):
    n = len(needle)
    return n > 0 and any(haystack[i:i + n] == needle for i in range(len(haystack) - n + 1))


class ShotError(Exception):
    """A shot that is no screenshot of the kinds the game writes."""


def read_bmp(path):
    """The brightness of every pixel of an uncompressed 24- or 32-bit BMP
    file (the largest of red, green and blue), rows from the top, and its
    width and height."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise ShotError("%s is no BMP file" % path)
    offset, = struct.unpack_from("<I", data, 10)
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits not in (24, 32) or compression != 0 or planes != 1:
        raise ShotError("%s: %d-bit BMP with compression %d is not read" % (path, bits, compression))
    top_down = height < 0
    height = abs(height)
    if not (0 < width <= 16384 and 0 < height <= 16384):
        raise ShotError("%s: a BMP of %d x %d pixels is not read" % (path, width, height))
    size = bits // 8
    stride = (width * size + 3) // 4 * 4
    if offset < 54 or offset + stride * height > len(data):
        raise ShotError("%s is cut short" % path)
    rows = [data[offset + y * stride:offset + y * stride + width * size] for y in range(height)]
    if not top_down:
        rows.reverse()
    pixels = b"".join(rows)
    return [pixels[channel::size] for channel in range(3)], width, height


def runs_taken_out(cut, width, height):
    """The cut with its long straight runs, across and down, made dark.

    This is an opening of the cut by a line of LINE pixels, across and down,
    with the pixels beyond the image's edge taken to be the edge pixel's
    (what ImageMagick's "-morphology Open rectangle:LINEx1" and "1xLINE"
    keep): a run keeps a pixel for the line's window when the window, whose
    origin is (LINE - 1) // 2 pixels in from its start, fits in the run or
    reaches past the image's edge. Those runs are taken out of the cut."""
    origin = (LINE - 1) // 2
    out = bytearray(cut)

    def take(line, n, clear):
        # The shortest run taken: one that reaches the image's far edge.
        for m in re.finditer(b"\\xff{%d,}" % min(origin + 1, n), line):
            first, last = m.start(), m.end() - 1
            lo = first if first == 0 else first + origin
            hi = last if last == n - 1 else last - (LINE - 1 - origin)
            if lo <= hi:
                clear(first, last + 1)

    for y in range(height):
        row = y * width

        def clear_across(a, b, row=row):
            out[row + a:row + b] = bytes(b - a)

        take(cut[row:row + width], width, clear_across)
    for x in range(width):

        def clear_down(a, b, x=x):
            out[x + a * width:x + b * width:width] = bytes(b - a)

        take(cut[x::width], height, clear_down)
    return bytes(out)


def solid_areas(cut, width, height):
    """The pixels of the cut lit in a run of SOLID or more pixels both across
    and down."""
    across = bytearray(len(cut))
    for y in range(height):
        row = y * width
        for m in re.finditer(b"\\xff{%d,}" % SOLID, cut[row:row + width]):
            across[row + m.start():row + m.end()] = b"\xff" * (m.end() - m.start())
    down = bytearray(len(cut))
    for x in range(width):
        for m in re.finditer(b"\\xff{%d,}" % SOLID, cut[x::width]):
            down[x + m.start() * width:x + m.end() * width:width] = b"\xff" * (m.end() - m.start())
    both = int.from_bytes(across, "little") & int.from_bytes(down, "little")
    return both.to_bytes(len(cut), "little")


def page_of(shot, png, page, solid=False):
    """Writes the page the reader reads (see above) for the shot, and the
    shot as a PNG file when asked; with solid, the solid areas taken out of
    each cut too. The cuts are made here, on whole rows and columns at once;
    ImageMagick's convert enlarges the page (and writes the PNG file)."""
    convert = shutil.which("convert")
    if not convert:
        raise RuntimeError("ImageMagick's convert is needed (tools/deps.sh installs it)")
    channels, width, height = read_bmp(shot)
    cuts = []
    for cut in CUTS:
        # A pixel is lit in the cut when its brightness is above the cut's
        # share of white (each channel looked up, the three or-ed).
        lit = bytes(255 if v * 100 > cut * 255 else 0 for v in range(256))
        n = width * height
        mask = 0
        for channel in channels:
            mask |= int.from_bytes(channel.translate(lit), "little")
        cut_bytes = runs_taken_out(mask.to_bytes(n, "little"), width, height)
        if solid:
            kept = int.from_bytes(cut_bytes, "little") & ~int.from_bytes(solid_areas(cut_bytes, width, height), "little")
            cut_bytes = kept.to_bytes(n, "little")
        cuts.append(cut_bytes)
    # Dark text on light: every cut's pixels turned over.
    page_bytes = b"".join(cuts).translate(bytes(255 - v for v in range(256)))
    command = [convert]
    if png:
        command += [shot, "-write", png, "+delete"]
    # An uncompressed page of 8-bit grey levels: it is read once, straight
    # after.
    command += ["-size", "%dx%d" % (width, height * len(CUTS)), "-depth", "8", "gray:-", "-resize", "200%", "+repage",
                "-depth", "8", page]
    # The checks run side by side on few processors: one thread each.
    subprocess.run(command, input=page_bytes, check=True, env=dict(os.environ, MAGICK_THREAD_LIMIT="1"))


def read_page(page, psm):
    tesseract = shutil.which("tesseract")
    if not tesseract:
        raise RuntimeError("tesseract is needed (tools/deps.sh installs it)")
    # The page holds no resolution: it is given as the game's screenshots
    # carry it, 72 dots an inch, on which the reader's layout analysis
    # depends.
    result = subprocess.run([tesseract, page, "stdout", "--dpi", "72", "--psm", psm, "-l", "eng"], check=True,
                            env=dict(os.environ, OMP_THREAD_LIMIT="1"), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    return [line for line in result.stdout.decode("utf-8", "replace").splitlines() if line.strip()]


def read_shot(shot, png, wanted):
    """The lines read from the shot: in each of the page layouts in turn,
    until every wanted text (lists of words) is among them."""
    with tempfile.TemporaryDirectory() as work:
        page = os.path.join(work, "page.pgm")
        lines = []
        for solid in (False, True):
            page_of(shot, None if solid else png, page, solid)
            for psm in PAGE_MODES:
                lines += read_page(page, psm)
                seen = words(" ".join(lines))
                if all(contains(seen, w) for w in wanted):
                    return lines
        return lines


def main():
    parser = argparse.ArgumentParser(description="Reads a game screenshot with OCR and checks it for texts.")
    parser.add_argument("shot")
    parser.add_argument("--table", required=True)
    parser.add_argument("--png", help="also write the shot as this PNG file")
    parser.add_argument("keys", nargs="*")
    args = parser.parse_intermixed_args()
    try:
        table = load_table(args.table)
        texts = [expand(table, key) for key in args.keys]
        lines = read_shot(args.shot, args.png, [words(text) for text in texts if text])
    except (OSError, RuntimeError, ShotError, subprocess.CalledProcessError) as e:
        print("screentext: %s" % e, file=sys.stderr)
        return 2
    name = os.path.basename(args.shot)
    for line in lines:
        print("%s read: %s" % (name, line))
    seen = words(" ".join(lines))
    status = 0
    for key, text in zip(args.keys, texts):
        if text is None or not words(text):
            print("%s: %s has no text in %s" % (name, key, args.table))
            status = 1
        elif contains(seen, words(text)):
            print("%s found %s: %s" % (name, key, text))
        else:
            print("%s MISSING %s: %s" % (name, key, text))
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
