#!/usr/bin/env python3
"""Writes board snapshot files from the snapshot file's layout: a 4-byte tag
("GAME" or "CLAN"), a NUL-terminated title and ten rows; a gamer row is a
signed 64-bit rank, a NUL-terminated name and a signed 64-bit rating; a clan
row has signed 32-bit won, drawn and lost between the name and the rating.
All integers little-endian, no gaps. Rank 0 marks an empty row.

Usage: write_snapshots.py <output directory>
Writes the snapshots the board snapshot tests and the fuzz seeds use."""
import os
import struct
import sys


def game_row(rank, name, rating):
    return struct.pack("<q", rank) + name.encode() + b"\0" + struct.pack("<q", rating)


def clan_row(rank, name, won, drawn, lost, rating):
    return struct.pack("<q", rank) + name.encode() + b"\0" + struct.pack("<iiiq", won, drawn, lost, rating)


def snapshot(tag, title, rows, row_writer):
    rows = list(rows) + [None] * (10 - len(rows))
    out = tag + title.encode() + b"\0"
    for row in rows:
        out += row_writer(*row) if row else row_writer(*([0, ""] + [0] * (row_writer.__code__.co_argcount - 2)))
    return out


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    short = ["Ann", "Bob", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo"]
    files = {
        # Ranks 1 to 10, short names, three-digit ratings.
        "short.dat": snapshot(b"GAME", "Weekly", [(i + 1, short[i], 900 - 50 * i) for i in range(10)], game_row),
        # A rank of 1,200,000 and a rating past the cap.
        "large.dat": snapshot(b"GAME", "Large", [(1200000, "Mo", 1500000000), (1200001, "Ned", 999999999)],
                              game_row),
        # Names long enough to push the table past 400.
        "long.dat": snapshot(b"GAME", "Long", [(1, "A" * 30, 5), (2, "Bea", 50)], game_row),
        "clan.dat": snapshot(b"CLAN", "Clans", [(1, "Reds", 10, 3, 2, 1000), (2, "Blues", 9, 1, 1, 900)],
                             clan_row),
    }
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
    # A file cut one byte short of its tenth row.
    with open(os.path.join(out_dir, "short-cut.dat"), "wb") as f:
        f.write(files["short.dat"][:-1])


if __name__ == "__main__":
    main()
