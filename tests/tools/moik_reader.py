#!/usr/bin/env python3
"""Independent decoder of "MOIK" binary object archives.

Reads an archive and prints a line-based dump of everything in it: the
header, the TYPE records, the GUID and SCHM blocks, the string table and,
given a layout file that says what each class writes, every object's
values. It also checks the rules of the format on the way (object
numbering by TYPE record, string table order, no bytes left over) and exits
with status 1 and a line "error ..." when an archive breaks one.

Usage: moik_reader.py ARCHIVE [LAYOUT]

Layout file: one line per class, "ClassName: item item ...", where an item
is one of
  bool s8 u8 s16 u16 s32 u32 s64 u64 f32 f64 guid enum str ref num
  KIND*N      N values of KIND, written without a count
  arr:KIND    a variable-length count, then that many values of KIND
  tag:TEXT    the bytes of TEXT
"num" is a bare variable-length number (an array size used on its own).

Dump lines:
  magic TEXT / version 0xV / reserved OK / types T / objects N / root R
  type I name=NAME version=V count=C guid={...} first=F
  guids G
  schema version=V entries=E bytes=B
  strings S bytes B
  string NUMBER "TEXT"          (in string-number order, JSON-quoted)
  object NUMBER CLASS
  value NUMBER INDEX TEXT        (one per layout item)
  end CONSUMED SIZE
"""

import json
import struct
import sys


class ArchiveError(Exception):
    pass


class Cursor:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ArchiveError("truncated at %d (wanted %d bytes)" % (self.pos, n))
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def leb128(self):
        # Unsigned LEB128 of a 32-bit value: at most five bytes, low group
        # first, top bit set while more bytes follow.
        value = 0
        for i in range(5):
            b = self.take(1)[0]
            value |= (b & 0x7F) << (7 * i)
            if not b & 0x80:
                if value > 0xFFFFFFFF:
                    raise ArchiveError("variable-length number above 32 bits")
                return value
        raise ArchiveError("variable-length number longer than five bytes")


def guid_text(raw):
    d1, d2, d3 = struct.unpack("<IHH", raw[:8])
    d4 = raw[8:]
    return "{%08X-%04X-%04X-%s-%s}" % (d1, d2, d3, d4[:2].hex().upper(), d4[2:].hex().upper())


def parse_layout(path):
    layouts = {}
    if path is None:
        return layouts
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, items = line.split(":", 1)
            layouts[name.strip()] = items.split()
    return layouts


class Decoder:
    def __init__(self, data, layouts):
        self.cur = Cursor(data)
        self.layouts = layouts
        self.out = []
        self.strings = []
        self.objects = 0

    def emit(self, line):
        self.out.append(line)

    def scalar(self, kind):
        c = self.cur
        if kind == "bool":
            b = c.take(1)[0]
            if b > 1:
                raise ArchiveError("bool byte %d" % b)
            return "true" if b else "false"
        fixed = {"s8": "<b", "u8": "<B", "s16": "<h", "u16": "<H", "s32": "<i", "u32": "<I",
                 "s64": "<q", "u64": "<Q", "enum": "<I"}
        if kind in fixed:
            return str(c.unpack(fixed[kind]))
        if kind == "f32":
            return "%.9g" % c.unpack("<f")
        if kind == "f64":
            return "%.17g" % c.unpack("<d")
        if kind == "guid":
            return guid_text(c.take(16))
        if kind == "str":
            n = c.leb128()
            if n >= len(self.strings):
                raise ArchiveError("string number %d of %d" % (n, len(self.strings)))
            return json.dumps(self.strings[n])
        if kind == "ref":
            n = c.leb128()
            if n > self.objects:
                raise ArchiveError("object number %d of %d" % (n, self.objects))
            return "#%d" % n
        if kind == "num":
            return str(c.leb128())
        raise ArchiveError("unknown layout kind " + kind)

    def item(self, item):
        if item.startswith("tag:"):
            text = item[4:].encode()
            got = self.cur.take(len(text))
            if got != text:
                raise ArchiveError("tag %r, expected %r" % (got, text))
            return json.dumps(text.decode())
        if item.startswith("arr:"):
            n = self.cur.leb128()
            if n > len(self.cur.data) - self.cur.pos:
                raise ArchiveError("array of %d elements with %d bytes left" % (n, len(self.cur.data) - self.cur.pos))
            return "[" + ",".join(self.scalar(item[4:]) for _ in range(n)) + "]"
        if "*" in item:
            kind, n = item.split("*")
            return "[" + ",".join(self.scalar(kind) for _ in range(int(n))) + "]"
        return self.scalar(item)

    def run(self):
        c = self.cur
        # Header, 64 bytes.
        magic = c.take(4)
        if magic != b"MOIK":
            raise ArchiveError("magic %r" % magic)
        version = c.unpack("<I")
        reserved = c.take(16)
        types = c.unpack("<I")
        objects = c.unpack("<I")
        root = c.unpack("<I")
        reserved += c.take(28)
        self.objects = objects
        self.emit("magic MOIK")
        self.emit("version 0x%08X" % version)
        self.emit("reserved " + ("OK" if reserved == bytes(44) else "NONZERO"))
        self.emit("types %d" % types)
        self.emit("objects %d" % objects)
        self.emit("root %d" % root)

        # TYPE records: objects are numbered by record, in record order.
        records = []
        first = 1
        for i in range(types):
            rec = c.take(64)
            if rec[:4] != b"TYPE":
                raise ArchiveError("TYPE tag %r" % rec[:4])
            if rec[5:8] != bytes(3) or rec[12:16] != bytes(4):
                raise ArchiveError("TYPE record %d has non-zero padding" % i)
            count = struct.unpack("<I", rec[8:12])[0]
            raw_name = rec[32:64]
            if 0 not in raw_name:
                raise ArchiveError("TYPE name without NUL")
            name = raw_name[:raw_name.index(0)].decode("latin-1")
            if raw_name[raw_name.index(0):] != bytes(32 - raw_name.index(0)):
                raise ArchiveError("TYPE name not zero-padded")
            records.append((name, count, first))
            self.emit("type %d name=%s version=%d count=%d guid=%s first=%s" %
                      (i, name, rec[4], count, guid_text(rec[16:32]), first if count else "-"))
            first += count
        if first - 1 != objects:
            raise ArchiveError("TYPE counts add up to %d, header says %d" % (first - 1, objects))
        if not 1 <= root <= objects:
            raise ArchiveError("root %d outside 1..%d" % (root, objects))

        # GUID block from version 0x02000000 on.
        if version >= 0x02000000:
            if c.take(4) != b"GUID":
                raise ArchiveError("GUID tag")
            g = c.unpack("<I")
            c.take(8)
            c.take(16 * g)
            self.emit("guids %d" % g)

        # SCHM block.
        if c.take(4) != b"SCHM":
            raise ArchiveError("SCHM tag")
        schema_version = c.unpack("<H")
        entries = c.unpack("<H")
        size = c.unpack("<I")
        c.take(4)
        c.take(size)
        self.emit("schema version=%d entries=%d bytes=%d" % (schema_version, entries, size))

        # STRS block: numbers index the offset table; the character data
        # holds each distinct string once, NUL-terminated, in byte order.
        if c.take(4) != b"STRS":
            raise ArchiveError("STRS tag")
        count = c.unpack("<I")
        size = c.unpack("<I")
        offsets = [c.unpack("<I") for _ in range(count)]
        chars = c.take(size)
        pieces = chars.split(b"\0")
        if pieces[-1] != b"":
            raise ArchiveError("character data does not end with NUL")
        pieces = pieces[:-1]
        if pieces != sorted(pieces) or len(set(pieces)) != len(pieces):
            raise ArchiveError("character data not in strictly ascending byte order")
        starts = {}
        at = 0
        for p in pieces:
            starts[at] = p
            at += len(p) + 1
        if sorted(offsets) != sorted(starts):
            raise ArchiveError("offsets do not name every string exactly once")
        self.strings = [starts[o].decode("latin-1") for o in offsets]
        if not self.strings or self.strings[0] != "":
            raise ArchiveError("string 0 is not the empty string")
        self.emit("strings %d bytes %d" % (count, size))
        for i, s in enumerate(self.strings):
            self.emit("string %d %s" % (i, json.dumps(s)))

        # Object data, objects 1..N back to back.
        number = 1
        for name, count, _ in records:
            for _ in range(count):
                if name not in self.layouts:
                    raise ArchiveError("no layout for class " + name)
                self.emit("object %d %s" % (number, name))
                for i, item in enumerate(self.layouts[name]):
                    self.emit("value %d %d %s" % (number, i, self.item(item)))
                number += 1
        self.emit("end %d %d" % (c.pos, len(c.data)))
        if c.pos != len(c.data):
            raise ArchiveError("%d bytes after the last object" % (len(c.data) - c.pos))


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    decoder = Decoder(data, parse_layout(argv[2] if len(argv) > 2 else None))
    try:
        decoder.run()
    except ArchiveError as e:
        print("\n".join(decoder.out))
        print("error " + str(e))
        return 1
    print("\n".join(decoder.out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
