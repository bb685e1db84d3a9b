"""python3-dbfread as a peer of the table tests:

    dbfread_peer.py [--fields NAME,NAME,...] [--encoding CODEC] <table>...

For each table, a line "== <table>", then its records as dbfread reads
them in the code page its own language-driver byte names, or in the Python
codec CODEC (a table of 0x57, "ANSI", holds the texts of the Windows
machine that wrote it, which dbfread takes for 1252): dbfread hides
deleted records from its iteration, so the live ones come first, then its
list of deleted ones, each in file order. A record is a line of its flag
(" " or "*") and its values, each after a tab: all fields, or those named,
in that order; "<null>" for a blank number. UTF-8.
"""
import sys

import dbfread


def text(value):
    if value is None:
        return "<null>"
    return str(value)


def records(path, names, encoding):
    table = dbfread.DBF(path, encoding=encoding, char_decode_errors="strict")
    names = names or table.field_names
    for flag, rows in ((" ", table), ("*", table.deleted)):
        for r in rows:
            yield "\t".join([flag] + [text(r[n]) for n in names])


args = sys.argv[1:]
names = []
encoding = None
if args[:1] == ["--fields"]:
    names = args[1].split(",")
    args = args[2:]
if args[:1] == ["--encoding"]:
    encoding = args[1]
    args = args[2:]
lines = []
for path in args:
    lines.append("== " + path)
    lines.extend(records(path, names, encoding))
sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
