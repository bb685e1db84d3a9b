"""python3-dbf and dbfread as peers of the code-page tests.

    codepage_peer.py make <driver> <texts file> <table> <codec>
        python3-dbf makes <table> with the fields NAZWA C(12) and NR N(3,0),
        its header marked with the language driver <driver> (hex), and one
        record per line of the UTF-8 texts file: the text in the Python
        codec <codec>, and its line number from 1.
    codepage_peer.py dbf <table> <codec>
    codepage_peer.py dbfread <table> <codec>
        The records as python3-dbf or dbfread reads them, each in <codec>,
        as UTF-8 lines "NR<tab>NAZWA", deleted ones left out.

Both peers take the code page the driver names unless told: the codec
tells them when the table's texts are in another (0x57, "ANSI", is the
code page of the Windows machine that wrote the table).
"""
import codecs
import sys

import dbf
import dbfread


def use_codec(table, codec):
    table._meta.encoder = codecs.getencoder(codec)
    table._meta.decoder = codecs.getdecoder(codec)


def make(driver, texts_path, path, codec):
    with open(texts_path, encoding="utf-8", newline="\n") as f:
        texts = [t for t in f.read().split("\n") if t]
    table = dbf.Table(path, "NAZWA C(12); NR N(3,0)", codepage=int(driver, 16), dbf_type="db3")
    use_codec(table, codec)
    table.open(dbf.READ_WRITE)
    for n, text in enumerate(texts, 1):
        table.append((text, n))
    table.close()


def dump_dbf(path, codec):
    table = dbf.Table(path)
    use_codec(table, codec)
    table.open(dbf.READ_ONLY)
    lines = [f"{int(r[1])}\t{r[0].rstrip(' ')}" for r in table if not dbf.is_deleted(r)]
    table.close()
    return lines


def dump_dbfread(path, codec):
    return [f"{r['NR']}\t{r['NAZWA']}" for r in dbfread.DBF(path, encoding=codec, char_decode_errors="strict")]


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    else:
        dump = dump_dbf if sys.argv[1] == "dbf" else dump_dbfread
        lines = dump(sys.argv[2], sys.argv[3])
        sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
