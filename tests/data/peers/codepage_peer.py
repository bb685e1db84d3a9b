"""python3-dbf and dbfread as peers of the code-page tests.

    codepage_peer.py make <driver> <texts file> <table>
        python3-dbf makes <table> with the fields NAZWA C(12) and NR N(3,0),
        its header marked with the language driver <driver> (hex), and one
        record per line of the UTF-8 texts file: the text, and its line
        number from 1.
    codepage_peer.py dbf <table>
    codepage_peer.py dbfread <table>
        The records as python3-dbf or dbfread reads them, each in the code
        page the table's own driver names, as UTF-8 lines "NR<tab>NAZWA",
        deleted ones left out.
"""
import sys

import dbf
import dbfread


def make(driver, texts_path, path):
    with open(texts_path, encoding="utf-8", newline="\n") as f:
        texts = [t for t in f.read().split("\n") if t]
    table = dbf.Table(path, "NAZWA C(12); NR N(3,0)", codepage=int(driver, 16), dbf_type="db3")
    table.open(dbf.READ_WRITE)
    for n, text in enumerate(texts, 1):
        table.append((text, n))
    table.close()


def dump_dbf(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    lines = [f"{int(r[1])}\t{r[0].rstrip(' ')}" for r in table if not dbf.is_deleted(r)]
    table.close()
    return lines


def dump_dbfread(path):
    return [f"{r['NR']}\t{r['NAZWA']}" for r in dbfread.DBF(path, char_decode_errors="strict")]


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        lines = dump_dbf(sys.argv[2]) if sys.argv[1] == "dbf" else dump_dbfread(sys.argv[2])
        sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
