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
other is a key. The game draws
light text on dark boxes with lighter frames, which throws the reader's own
binarisation; so the shot's brightness (the largest of red, green and blue)
is cut at three levels, from one that keeps grey text to one that drops the
grey frames, the long straight runs of frames and bars are taken out of
each cut, the cuts are stacked into one page, dark on light and at twice
the size, and the reader reads that page as blocks of text and, when a
text is still missing, again as sparse text, the lines of both kept. A text is found when its words follow
one another in what was read (line breaks and the punctuation around words
do not count). Prints every line read and a line per key;
status 0 when every text was found, 1 when one was not, 2 when the shot, the
table, ImageMagick's convert or tesseract cannot be used.
"""
import argparse
import os
import re
import shutil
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
# the block layout passes over.
PAGE_MODES = ("3", "11")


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


def page_of(shot, png, page):
    """Writes the page the reader reads (see above) for the shot, and the
    shot as a PNG file when asked, in one run of ImageMagick's convert."""
    convert = shutil.which("convert")
    if not convert:
        raise RuntimeError("ImageMagick's convert is needed (tools/deps.sh installs it)")
    # The shot's brightness is kept as an image of its own, from which each
    # cut is made.
    command = [convert, shot] + (["-write", png] if png else [])
    command += ["-colorspace", "HSB", "-channel", "B", "-separate", "+channel", "-write", "mpr:bright", "+delete"]
    for cut in CUTS:
        # The cut's long straight runs, across and down, are the boxes'
        # frames and bars: taken away, they no longer hide the text in
        # them from the reader.
        command += ["(", "mpr:bright", "-threshold", "%d%%" % cut,
                    "(", "-clone", "0", "-morphology", "Open", "rectangle:%dx1" % LINE, ")",
                    "(", "-clone", "0", "-morphology", "Open", "rectangle:1x%d" % LINE, ")",
                    "(", "-clone", "1,2", "-compose", "Lighten", "-composite", ")", "-delete", "1,2",
                    "-compose", "Difference", "-composite", ")"]
    # An uncompressed page of 8-bit grey levels: it is read once, straight
    # after.
    command += ["-append", "-negate", "-resize", "200%", "+repage", "-depth", "8", page]
    # The checks run side by side on few processors: one thread each.
    subprocess.run(command, check=True, env=dict(os.environ, MAGICK_THREAD_LIMIT="1"))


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
        page_of(shot, png, page)
        lines = []
        for psm in PAGE_MODES:
            lines += read_page(page, psm)
            seen = words(" ".join(lines))
            if all(contains(seen, w) for w in wanted):
                break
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
    except (OSError, RuntimeError, subprocess.CalledProcessError) as e:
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
