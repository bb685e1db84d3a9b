#!/usr/bin/env python3
"""Writes data/CodePageTables.cpp: what each byte of each code page the
program reads means, 256 characters a page.

The reference is Python's codecs, which the other dBase readers (dbfread,
python3-dbf) decode with, so a table reads here as it reads there. A byte
the reference leaves undefined keeps the reading the program has always
given it (a control character of the same number, or the private-use
character of the Thai page), so that a record holding one is written back
unchanged. Run it from anywhere: python3 data/generate_code_page_tables.py
"""
import codecs
import pathlib

# In the order of the enumeration in CodePage.cpp.
PAGES = [
    ("cp437", "437"), ("cp737", "737"), ("cp850", "850"), ("cp852", "852"),
    ("cp857", "857"), ("cp860", "860"), ("cp861", "861"), ("cp863", "863"),
    ("cp865", "865"), ("cp866", "866"), ("cp874", "874"), ("cp1250", "1250"),
    ("cp1251", "1251"), ("cp1252", "1252"), ("cp1253", "1253"), ("cp1254", "1254"),
    ("cp1255", "1255"), ("cp1256", "1256"), ("mac_roman", "Mac Roman"),
    ("mac_cyrillic", "Mac Cyrillic"), ("mac_latin2", "Mac Central European"),
    ("mac_greek", "Mac Greek"),
]

UNDEFINED = 0xFFFD


def kept_reading(codec, byte):
    """The character an undefined byte has always been read as."""
    if 0x80 <= byte <= 0x9F or (codec == "cp1253" and byte == 0xAA):
        return byte
    if codec == "cp874":
        thai_private = {0xDB: 0xF8C1, 0xDC: 0xF8C2, 0xDD: 0xF8C3, 0xDE: 0xF8C4,
                        0xFC: 0xF8C5, 0xFD: 0xF8C6, 0xFE: 0xF8C7, 0xFF: 0xF8C8}
        return thai_private.get(byte, UNDEFINED)
    return UNDEFINED


def table(codec):
    out = []
    for byte in range(256):
        if byte < 0x80:
            out.append(byte)  # ASCII in every page read here
            continue
        try:
            text = bytes([byte]).decode(codec)
            out.append(ord(text) if len(text) == 1 else UNDEFINED)
        except UnicodeDecodeError:
            out.append(kept_reading(codec, byte))
    return out


def main():
    lines = [
        "// Made by data/generate_code_page_tables.py; do not edit by hand.",
        "// clang-format off",
        '#include "data/CodePageTables.h"',
        "",
        "namespace data::code_page_tables {",
        "",
        "const Page kPages[kPageCount] = {",
    ]
    for codec, label in PAGES:
        values = table(codec)
        lines.append(f'    {{"{label}",')
        lines.append("     {")
        for row in range(0, 256, 8):
            cells = ", ".join(f"0x{v:04X}" for v in values[row:row + 8])
            lines.append(f"         {cells},")
        lines.append("     }},")
    lines += ["};", "", "} // namespace data::code_page_tables", "// clang-format on", ""]
    target = pathlib.Path(__file__).resolve().parent / "CodePageTables.cpp"
    target.write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
