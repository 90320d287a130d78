#!/usr/bin/env python3
"""Lists every picture the game loads that is drawn as a plain box of its
colour because it names no SVG picture of its own (a mesh whose layers take
pictures as bands counts as pictured): the sprite sets, bitmaps,
meshes and paper figures of the bundle descriptions in data/bundles/, and the
images of the image lists in data/imagelists/. Each line gives where the
picture is made (the bundle or list and its line), its name, kind, size in
pixels, frame grid (across x up, frames), and the comment above it, which
says where it shows.
  tools/flat-pictures.py [--all] [--summary]
--all lists the pictured ones too, marked "svg"; --summary prints only the
counts per bundle or list. Exits 0 whatever it finds: it is a report."""
import argparse
import pathlib
import re

root = pathlib.Path(__file__).resolve().parent.parent
PICTURED_KINDS = {"SpriteSet", "Bitmap", "Mesh", "Paper"}


def noted_lines(path, mark, opens):
    """Yields (line number, text, note) for each line of the file that is
    neither blank nor a comment (lines starting with mark); the note is the
    last comment block that stood before a line for which opens(text)
    holds, so that a group's comment follows every entry of the group,
    while a comment among an entry's own lines is left out."""
    comment = []
    note = ""
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        text = line.strip()
        if text.startswith(mark):
            comment.append(text.lstrip(mark + " ").strip())
        elif text:
            if comment and opens(text):
                note = " ".join(comment)
            comment = []
            yield number, text, note


def record(path, number, name, kind, size, colour, note):
    return {"where": f"{path.stem}:{number}", "name": name, "kind": kind, "size": size, "frames": "1x1 1",
            "colour": colour, "picture": "", "regions": 0, "bands": 0, "note": note}


def bundle_pictures(path):
    """Yields one record per picture-bearing resource of a bundle description."""
    current = None
    for number, text, note in noted_lines(path, "#", lambda t: t.startswith("[")):
        m = re.match(r"\[(\w+)\s+([^\]]+)\]", text)
        if m:
            if current:
                yield current
            current = None
            if m.group(1) in PICTURED_KINDS:
                current = record(path, number, m.group(2).strip(), m.group(1), "8x8", "FFFFFFFF", note)
            continue
        if current is None or "=" not in text:
            continue
        key, value = (part.strip() for part in text.split("=", 1))
        if key == "Image":
            current["size"] = "x".join(value.split()[:2])
        elif key == "Frames":
            w = value.split()
            if len(w) == 3:
                current["frames"] = f"{w[0]}x{w[1]} {w[2]}"
        elif key == "Colour":
            current["colour"] = value
        elif key == "Picture":
            current["picture"] = value
        elif key == "Region":
            current["regions"] += 1
        elif key == "Band":
            current["bands"] += 1
    if current:
        yield current


def list_pictures(path):
    """Yields one record per image of an image list."""
    folders = ""
    current = None
    for number, text, note in noted_lines(path, "/", lambda t: t.startswith(("Image", "Folders"))):
        key, _, value = (part.strip() for part in text.partition("="))
        if key == "Folders":
            folders = value.split()[0] if value.split() else ""
        elif key == "Image":
            if current:
                yield current
            w = value.split(None, 6)
            colour = "".join(f"{int(c):02X}" for c in w[2:6]) if len(w) >= 6 else ""
            current = record(path, number, f"{folders}/{w[6]}" if len(w) == 7 else value, "Image",
                              f"{w[0]}x{w[1]}" if len(w) >= 2 else "?", colour, note)
        elif key == "Picture" and current:
            current["picture"] = value
        elif key == "Text" and current:
            current["words"] = value
    if current:
        yield current


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--all", action="store_true", help="list the pictured ones too")
    parser.add_argument("--summary", action="store_true", help="only the counts per bundle or list")
    args = parser.parse_args()
    sources = [(p, bundle_pictures) for p in sorted((root / "data" / "bundles").glob("*.txt"))
               if p.name != "BundleStrings.txt"]
    sources += [(p, list_pictures) for p in sorted((root / "data" / "imagelists").glob("*.txt"))]
    total_flat = total = 0
    for path, reader in sources:
        records = list(reader(path))
        flat = [r for r in records if not r["picture"] and not r["bands"]]
        total += len(records)
        total_flat += len(flat)
        if args.summary:
            if records:
                print(f"{path.parent.name}/{path.name}: {len(flat)} flat of {len(records)}")
            continue
        for r in records if args.all else flat:
            state = ("svg " + r["picture"] if r["picture"] else "bands" if r["bands"] else
                     "regions" if r["regions"] else "flat")
            if r.get("words"):
                state += " +words"
            note = r["note"][:100]
            print(f"{r['where']:<22} {r['name']:<44} {r['kind']:<9} {r['size']:>9} {r['frames']:>8}  "
                  f"{r['colour']:<8} {state:<10} {note}")
    print(f"{total_flat} of {total} pictures have no SVG of their own")


if __name__ == "__main__":
    main()
