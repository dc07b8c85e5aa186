#!/usr/bin/env python3
"""Labels the buttons of a window screenshot: label_buttons.py SHOT.png SPRITES.txt OUT.png

Every button is found by its face colour (each sprite of the table has one of its own), the
first row and the bottom bar are cut out in pieces, shown twice enlarged, and every button gets
its name beside it, with a line to it. Prints how many buttons it labelled; fails when it found
none in a row.
"""
import subprocess
import sys

# What each sprite does, as the tooltips say it; two names: first row, bottom bar.
LABELS = {
    'zone38': 'back', 'zone44': 'back', 'zone39': 'forward', 'zone45': 'forward',
    'zone40': 'next result', 'zone46': 'next result',
    'zone41': 'previous result', 'zone47': 'previous result',
    'zone50': 'filtered view', 'zone51': 'filtered view', 'zone52': 'filtered view',
    'zone53': 'filtered view', 'bar-filter0': 'filtered view', 'bar-filter1': 'filtered view',
    'bar-filter2': 'filtered view', 'bar-filter3': 'filtered view',
    'zone55': 'list of files', 'zone56': 'list of files', 'bar-files': 'list of files',
    'bar-files-shown': 'list of files',
    'zone57': 'previous file', 'zone58': 'next file',
    'net0': 'desktop icon', 'net1': 'web page',
    'button-filter': 'loading filter', 'button-breload': 'config file',
    'button-setup': 'setup', 'button-reload': 'reload', 'button-reload-pressed': 'reload',
    'button-areload': 'postponed reload', 'button-lreload': 'skipped large files',
    'button-open': 'open', 'button-more': 'append', 'button-clip': 'clipboard',
    'button-assist': 'assistance', 'button-assist-pressed': 'assistance',
    'button-help': 'help',
    'button-showbm': 'bookmarks', 'button-showbm-pressed': 'bookmarks',
    'button-copy': ('copy bookmark set', 'copy hint'),
    'button-clear': ('clear bookmark set', 'clear mask'),
    'button-hid0': 'sets without file', 'button-hid1': 'sets without file',
    'window-frame': 'frame mode', 'window-newview': 'new view', 'window-full': 'full size',
    'window-full-stacked': 'full size', 'window-minimize': 'minimise all',
    'window-close': 'close view', 'window-tiling': 'tiling', 'window-tiling-stacked': 'tiling',
    'window-cycle': 'cycle views', 'window-cycle-stacked': 'cycle views',
    'button-bookmark': 'bookmark hint', 'button-search': 'find dialog',
    'button-font': 'punctuation', 'button-font-pressed': 'punctuation',
    'button-word': 'accents', 'button-word-pressed': 'accents',
    'button-afilt': 'details', 'button-afilt-pressed': 'details',
    'digit-other': 'statistics',
    'button-1click': 'search settings', 'button-1click-pressed': 'search settings',
    'button-case': 'case', 'button-case-pressed': 'case',
    'button-reset': 'auto reset', 'button-reset-pressed': 'auto reset',
    'button-showtab': 'TABs', 'button-showtab-pressed': 'TABs',
    'button-shigh': 'line highlight', 'button-shigh-pressed': 'line highlight',
    'button-noseq': 'word sequence', 'button-noseq-pressed': 'word sequence',
    'button-noops': 'operators', 'button-noops-pressed': 'operators',
    'button-rfocus': 'result focus', 'button-pathup': 'folder up',
    'button-local': 'current file', 'button-ukeys': 'user keys',
    'button-ukeys-pressed': 'user keys',
    'dict-off': 'dictionary', 'dict-global': 'dictionary', 'dict-suggest': 'dictionary',
}
for k in range(7):
    LABELS['dict-build%d' % k] = 'dictionary'

ZOOM = 2
PIECE = 430      # the widest piece of a row, in screenshot pixels
LINE = 16        # a label line
CHAR = 7         # about the width of a character of the labels


def faces(sprites):
    """Face colour (as drawn on screen) to sprite name, for the labelled sprites."""
    out = {}
    for line in open(sprites):
        f = line.split()
        if len(f) != 8 or f[0].startswith('#') or f[0] not in LABELS:
            continue
        c = tuple(int(f[5][i:i + 2], 16) for i in (1, 3, 5))
        if 'pressed' in f[6]:
            c = tuple(int(v * 0.8) for v in c)
        out.setdefault(c, f[0])
    return out


def read(shot):
    size = subprocess.run(['identify', '-format', '%w %h', shot], capture_output=True,
                          text=True, check=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(['convert', shot, 'rgb:-'], capture_output=True, check=True).stdout
    return w, h, raw


def find_buttons(w, h, raw, colours):
    """(name, left, top, right, bottom) of every patch of a face colour."""
    where = {}
    for i in range(w * h):
        c = (raw[3 * i], raw[3 * i + 1], raw[3 * i + 2])
        if c in colours:
            where.setdefault(c, []).append(i)
    found = []
    for c, pixels in where.items():
        left = set(pixels)
        while left:
            start = left.pop()
            stack, box = [start], [start % w, start // w, start % w, start // w]
            count = 0
            while stack:
                p = stack.pop()
                count += 1
                x, y = p % w, p // w
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
                for dx in (-2, -1, 0, 1, 2):
                    for dy in (-2, -1, 0, 1, 2):
                        q = (y + dy) * w + x + dx
                        if q in left and 0 <= x + dx < w:
                            left.discard(q)
                            stack.append(q)
            bw, bh = box[2] - box[0] + 1, box[3] - box[1] + 1
            if count >= 12 and 5 <= bw <= 60 and 5 <= bh <= 40:
                found.append((colours[c], box[0], box[1], box[2] + 1, box[3] + 1))
    # Patches of one sprite a few pixels apart are one button (the statistics field's dashes).
    found.sort(key=lambda b: (b[0], b[1]))
    merged = []
    for b in found:
        m = merged[-1] if merged else None
        if m and m[0] == b[0] and b[1] - m[3] <= 4 and b[2] < m[4] and b[4] > m[2]:
            merged[-1] = (m[0], m[1], min(m[2], b[2]), b[3], max(m[4], b[4]))
        else:
            merged.append(b)
    return merged


def pieces(buttons):
    """The buttons of a row in pieces of at most PIECE pixels: groups of buttons that lie
    together (those above each other too) are never split."""
    groups = []
    for b in sorted(buttons, key=lambda b: b[1]):
        if groups and b[1] - max(g[3] for g in groups[-1]) <= 8:
            groups[-1].append(b)
        else:
            groups.append([b])
    out = []
    for g in groups:
        if out and max(b[3] for b in g) - out[-1][0][1] <= PIECE and \
                g[0][1] - max(b[3] for b in out[-1]) <= 80:
            out[-1].extend(g)
        else:
            out.append(list(g))
    return [sorted(p, key=lambda b: b[1]) for p in out]


def row_middle(buttons):
    """Between the two rows that hold the most buttons (the bottom bar's find and path rows);
    None for a single row."""
    rows = []
    for y in sorted((b[2] + b[4]) / 2 for b in buttons):
        if rows and y - rows[-1][-1] <= 6:
            rows[-1].append(y)
        else:
            rows.append([y])
    if len(rows) < 2:
        return None
    two = sorted(sorted(rows, key=len)[-2:], key=lambda r: r[0])
    return (sum(two[0]) / len(two[0]) + sum(two[1]) / len(two[1])) / 2


def draw_piece(shot, piece, top, bottom, middle, label_of, out):
    x0 = max(0, piece[0][1] - 12)
    x1 = max(b[3] for b in piece) + 12
    width = max(x1 - x0, 120)
    # Labels alternate above and below (or go to their row's side), each on the first line
    # where neither its text nor its leader line runs into another label.
    texts, leaders = {}, {}
    placed = []
    two_rows = middle is not None
    for b in piece:
        name = label_of(b)
        cx = ((b[1] + b[3]) // 2 - x0) * ZOOM
        half = len(name) * CHAR // 2 + 4
        def spot(level):
            if two_rows:
                return 'up' if (b[2] + b[4]) / 2 < middle else 'down', level
            return ('up', 'down')[level % 2], level // 2

        def fits(level, strict):
            side, depth = spot(level)
            if not all(cx + half < l or cx - half > r for l, r in texts.get((side, depth), [])):
                return False
            if not strict:
                return True
            return all(abs(x - cx) > half for x in leaders.get((side, depth), [])) and \
                all(not (l - 3 <= cx <= r + 3) for d in range(depth)
                    for l, r in texts.get((side, d), []))
        level = next((n for n in range(12) if fits(n, True)), None)
        if level is None:
            level = next(n for n in range(100) if fits(n, False))
        side, depth = spot(level)
        texts.setdefault((side, depth), []).append((cx - half, cx + half))
        for d in range(depth):
            leaders.setdefault((side, d), []).append(cx)
        placed.append((name, cx, side, depth, b))
    ups = 1 + max([d for _, _, s, d, _ in placed if s == 'up'], default=-1)
    downs = 1 + max([d for _, _, s, d, _ in placed if s == 'down'], default=-1)
    strip_h = (bottom - top) * ZOOM
    pad = 6
    canvas_h = pad + ups * LINE + 8 + strip_h + 8 + downs * LINE + pad
    strip_y = pad + ups * LINE + 8
    canvas_w = max(width * ZOOM, max(cx + len(n) * CHAR // 2 + 8 for n, cx, *_ in placed))
    draw = []
    for name, cx, side, depth, b in placed:
        if side == 'up':
            ty = strip_y - 8 - depth * LINE - 4
            by = strip_y + (b[2] - top) * ZOOM
            draw.append('line %d,%d %d,%d' % (cx, ty + 2, cx, by))
        else:
            ty = strip_y + strip_h + 8 + depth * LINE + LINE - 4
            by = strip_y + (b[4] - top) * ZOOM
            draw.append('line %d,%d %d,%d' % (cx, by, cx, ty - LINE + 6))
        left = max(2, cx - len(name) * CHAR // 2)
        draw.append('text %d,%d "%s"' % (left, ty, name))
    font = []
    fonts = subprocess.run(['convert', '-list', 'font'], capture_output=True, text=True).stdout
    if 'DejaVu-Sans' in fonts:
        font = ['-font', 'DejaVu-Sans']
    subprocess.run(
        ['convert', '-size', '%dx%d' % (canvas_w, canvas_h), 'xc:white',
         '(', shot, '-crop', '%dx%d+%d+%d' % (width, bottom - top, x0, top), '+repage',
         '-scale', '%d%%' % (ZOOM * 100), ')',
         '-geometry', '+0+%d' % strip_y, '-composite',
         '-stroke', '#8090A0', '-fill', 'none', '-draw', ' '.join(
             d for d in draw if d.startswith('line')),
         '-stroke', 'none', '-fill', '#202830', *font, '-pointsize', '12',
         '-draw', ' '.join(d for d in draw if d.startswith('text')),
         '-bordercolor', '#D0D8E0', '-border', '1', out], check=True)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    shot, sprites, out = sys.argv[1:]
    colours = faces(sprites)
    w, h, raw = read(shot)
    buttons = find_buttons(w, h, raw, colours)
    rows = {'first row': [b for b in buttons if b[2] < h // 3],
            'bottom bar': [b for b in buttons if b[2] > h * 2 // 3]}
    files = []
    for row, found in rows.items():
        if not found:
            sys.exit('label_buttons: no button found in the %s' % row)
        top = min(b[2] for b in found) - 4
        bottom = max(b[4] for b in found) + 4
        middle = row_middle(found)
        for i, piece in enumerate(pieces(found)):
            def label_of(b, first=(row == 'first row')):
                name = LABELS[b[0]]
                return name if isinstance(name, str) else name[0 if first else 1]
            part = '%s.%s.%d.png' % (out, row.split()[0], i)
            draw_piece(shot, piece, top, bottom, middle, label_of, part)
            files.append(part)
    subprocess.run(['convert', *files, '-background', 'white', '-gravity', 'North',
                    '-splice', '0x6', '+gravity', '-append', '+repage', out], check=True)
    for f in files:
        subprocess.run(['rm', '-f', f])
    print('labelled %d buttons: %d in the first row, %d in the bottom bar' %
          (len(rows['first row']) + len(rows['bottom bar']), len(rows['first row']),
           len(rows['bottom bar'])))


main()
