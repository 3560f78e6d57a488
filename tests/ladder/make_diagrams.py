#!/usr/bin/env python3
"""Writes ladder diagrams as the ladder file lays them out, independently of
the C++ code: for each diagram NAME, NAME.Lad (the 64 local names in 256-byte
blocks, then the rows of 12 cells of 1085 bytes) and NAME.La_ (that file as one
zlib stream at the default level).

    make_diagrams.py OUTPUT_FOLDER

Cell layout (offsets from the cell's start): 0 Reserved (300 bytes), 300
Lienparallelehaut, 301 Lienparallelebas, 302 CellBrush, 306 CellPen (32-bit
little-endian 0x00BBGGRR), 310 CellType, then by kind: 311 a name (length byte
and characters), 567 the contact or coil type, 568 its source; 311 LienType;
311 ExtraType and 312 its text; 311 Texte, 567 NumeroReseau (32-bit), 571
CaseReseau; 311 the timer-or-counter record."""
import os
import struct
import sys
import zlib

CELL = 1085
ROW = 12 * CELL
WHITE, BLACK, BLUE, YELLOW = 0x00FFFFFF, 0, 0x00FF0000, 0x0000FFFF
AUCUN, CONTACT, BOBINE, LIEN, BLOC, COMMENTAIRE, EXTRA = range(7)
NO, NF, FP, FN = range(4)
ENTREE, SORTIE, VAR_SYS, VAR_LOC, VAR_GLOB = range(5)
SORTIE_NORM = 0


def text(s):
    b = s.encode('cp1252')
    return bytes([len(b)]) + b


def cell(kind=AUCUN, brush=WHITE, pen=BLACK, up=0, down=0):
    c = bytearray(CELL)
    c[300], c[301] = up, down
    struct.pack_into('<II', c, 302, brush, pen)
    c[310] = kind
    return c


def put(c, offset, data):
    c[offset:offset + len(data)] = data


def contact(name, kind=NO, source=ENTREE, down=0):
    c = cell(CONTACT, down=down)
    put(c, 311, text(name))
    c[567], c[568] = kind, source
    return c


def coil(name, kind=SORTIE_NORM, source=SORTIE):
    c = cell(BOBINE)
    put(c, 311, text(name))
    c[567], c[568] = kind, source
    return c


def link():
    c = cell(LIEN)
    c[311] = 0
    return c


def header(number, column, current, comment=''):
    c = cell(COMMENTAIRE, BLUE if current else YELLOW, WHITE if current else BLACK)
    put(c, 311, text(comment))
    struct.pack_into('<i', c, 567, number)
    c[571] = 0 if column == 1 else 1
    return c


def network(number, current, comment='', rail_header=False):
    rows = [[cell() for _ in range(12)] for _ in range(6)]
    for col in range(0 if rail_header else 1, 12):
        rows[0][col] = header(number, col, current, comment)
    return rows


def names(prefix='Bit'):
    out = bytearray()
    for i in range(64):
        block = bytearray(256)
        put(block, 0, text('%s%d' % (prefix, i)))
        out += block
    return bytes(out)


def lad(rows, local_names=None):
    data = bytearray(local_names or names())
    for row in rows:
        for c in row:
            assert len(c) == CELL
            data += c
    return bytes(data)


def seal_in():
    """One network, Seal-in: Start and Not Stop feed the coil Motor, whose
    own contact holds it in parallel with Start."""
    rows = network(1, True, 'Seal-in')
    rows[1][1] = contact('Start', NO, ENTREE)
    rows[1][2] = contact('Stop', NF, ENTREE, down=1)
    for col in range(3, 11):
        rows[1][col] = link()
    rows[1][11] = coil('Motor', SORTIE_NORM, SORTIE)
    rows[2][1] = contact('Motor', NO, SORTIE)
    rows[2][2] = cell(up=1)
    return rows


def renumbered():
    """Three networks whose headers carry the numbers 1, 5 and 9; each holds
    one contact on an input and one coil on an output."""
    rows = []
    for i, number in enumerate((1, 5, 9)):
        net = network(number, i == 1, 'Net%d' % number, rail_header=i > 0)
        net[1][1] = contact('In%d' % i)
        for col in range(2, 11):
            net[1][col] = link()
        net[1][11] = coil('Out%d' % i)
        rows += net
    return rows


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, rows in (('SealIn', seal_in()), ('Renumbered', renumbered())):
        data = lad(rows)
        with open(os.path.join(out, name + '.Lad'), 'wb') as f:
            f.write(data)
        with open(os.path.join(out, name + '.La_'), 'wb') as f:
            f.write(zlib.compress(data))


if __name__ == '__main__':
    main()
