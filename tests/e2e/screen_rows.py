#!/usr/bin/env python3
"""Reads the numbered lines of a screenshot: each line of the fixture that make_numbered() writes
shows its number as a row of 'o' marks (a mark in columns 0 and 10, the number's eight bits in
columns 1 to 8, the parity in column 9), so the rows can be read back from the pixels alone.

  screen_rows.py make FILE [COUNT]           writes the fixture
  screen_rows.py read SHOT X Y WIDTH HEIGHT  prints the numbers of the rows top to bottom (one a
                                             line, '-' for a row that holds no number) and, last,
                                             'pitch N' with the distance of the rows in pixels
  screen_rows.py hits SHOT X Y WIDTH HEIGHT  prints how many rows there hold the colour of a
                                             search hit's cells
  screen_rows.py bands SHOT X Y WIDTH HEIGHT prints the top and bottom of every row of ink there
"""
import subprocess
import sys


def line_text(n):
    bits = [(n >> (7 - i)) & 1 for i in range(8)]
    cells = ['o'] + ['o' if b else ' ' for b in bits] + ['o' if sum(bits) % 2 else ' '] + ['o']
    # The number in digits far to the right, for the search and for a reader of the file.
    return ''.join(cells) + ' ' * 30 + str(n)


def make(path, count):
    with open(path, 'w') as f:
        for n in range(1, count + 1):
            f.write(line_text(n) + '\n')


def runs(values):
    out, start = [], None
    for i, v in enumerate(values + [0]):
        if v and start is None:
            start = i
        elif not v and start is not None:
            out.append((start, i))
            start = None
    return out


def decode(marks):
    if len(marks) < 2:
        return None
    centres = [(a + b - 1) / 2.0 for a, b in marks]
    x0, x10 = centres[0], centres[-1]
    cell = (x10 - x0) / 10.0
    if not 5 <= cell <= 20:
        return None
    # Every mark is an 'o': narrower than its cell, but not a thin stroke such as ':' or 'l'.
    if any(not 0.4 * cell <= b - a <= cell for a, b in marks):
        return None
    cols = []
    for c in centres[1:-1]:
        k = (c - x0) / cell
        if abs(k - round(k)) > 0.25 or not 1 <= round(k) <= 9:
            return None
        cols.append(int(round(k)))
    bits = [1 if i in cols else 0 for i in range(1, 9)]
    parity = 1 if 9 in cols else 0
    if sum(bits) % 2 != parity:
        return None
    n = 0
    for b in bits:
        n = n * 2 + b
    return n if n > 0 else None


def read(shot, x, y, w, h):
    raw = subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage',
                          '-colorspace', 'Gray', '-depth', '8', 'gray:-'],
                         stdout=subprocess.PIPE, check=True).stdout
    ink = [[1 if raw[r * w + c] < 128 else 0 for c in range(w)] for r in range(len(raw) // w)]
    bands = runs([1 if any(row) else 0 for row in ink])
    tops = []
    for top, bottom in bands:
        columns = [1 if any(ink[r][c] for r in range(top, bottom)) else 0 for c in range(w)]
        n = decode(runs(columns))
        print(n if n is not None else '-')
        if n is not None:
            tops.append(top)
    steps = sorted(b - a for a, b in zip(tops, tops[1:]))
    print('pitch %d' % (steps[len(steps) // 2] if steps else 0))


def hits(shot, x, y, w, h):
    raw = subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage',
                          '-depth', '8', 'rgb:-'], stdout=subprocess.PIPE, check=True).stdout
    marked = [0] * (len(raw) // (3 * w))
    for r in range(len(marked)):
        row = raw[r * w * 3:(r + 1) * w * 3]
        marked[r] = 1 if b'\xff\xff\xa0' in bytes(row) else 0
    print(len(runs(marked)))


def bands(shot, x, y, w, h):
    raw = subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage',
                          '-colorspace', 'Gray', '-depth', '8', 'gray:-'],
                         stdout=subprocess.PIPE, check=True).stdout
    inked = [1 if min(raw[r * w:(r + 1) * w]) < 128 else 0 for r in range(len(raw) // w)]
    for top, bottom in runs(inked):
        print(top, bottom)


if __name__ == '__main__':
    if sys.argv[1] == 'bands':
        bands(sys.argv[2], *[int(v) for v in sys.argv[3:7]])
    elif sys.argv[1] == 'hits':
        hits(sys.argv[2], *[int(v) for v in sys.argv[3:7]])
    elif sys.argv[1] == 'make':
        make(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 200)
    else:
        read(sys.argv[2], *[int(v) for v in sys.argv[3:7]])
