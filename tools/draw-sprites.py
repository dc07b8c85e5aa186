#!/usr/bin/env python3
"""Draws the icon sheet (800 x 800 RGBA) from the sprite table and the pictograms.

    draw-sprites.py SPRITES PICTOGRAMS OUT.png [ZOOM.png]

Every row of the table is one rectangle of the sheet: its face (style) in its colour, with a
pictogram over it. A pictogram is pixel art, one text row a pixel row, scaled by a whole number
so that it fits the face (or by the number after "@"), and centred on it. The PNG is written here,
byte for byte the same on every run. With ZOOM.png the sprites that carry a pictogram are also
laid out four times enlarged on a grey page, with their names, for looking at them.
"""
import struct
import sys
import zlib

W = H = 800


def colour(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def scale(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def mix(a, b, t):
    return tuple(int(round(x * (1 - t) + y * t)) for x, y in zip(a, b))


# The fixed colours a pictogram may use beside the sprite's own ink.
FIXED = {
    'w': colour('#FFFFFF'),
    'k': colour('#1E1E1E'),
    'r': colour('#D0302C'),
    'g': colour('#23883A'),
    'b': colour('#2B66C8'),
    'y': colour('#F6CB45'),
    's': colour('#9A9A9A'),
}


def read_pictograms(path):
    art, name = {}, None
    for line in open(path, encoding='ascii'):
        line = line.rstrip('\n')
        if line.startswith('= '):
            name = line[2:].strip()
            art[name] = []
        elif line.startswith('#') and name is None:
            continue
        elif not line.strip():
            name = None
        elif name is not None:
            art[name].append(line)
    for key, rows in art.items():
        width = max(len(r) for r in rows)
        art[key] = [r.ljust(width, '.') for r in rows]
    return art


def read_table(path):
    rows = []
    for line in open(path, encoding='ascii'):
        fields = line.split()
        if not fields or fields[0].startswith('#'):
            continue
        if len(fields) != 8:
            sys.exit('draw-sprites: a row needs 8 fields: ' + line.strip())
        name, x1, y1, x2, y2, face, style, picture = fields
        rows.append((name, int(x1), int(y1), int(x2), int(y2), colour(face), style.split('+'),
                     picture))
    return rows


class Sheet:
    def __init__(self):
        self.px = bytearray(W * H * 4)

    def put(self, x, y, rgb, alpha=255):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 4
            self.px[i:i + 4] = bytes((rgb[0], rgb[1], rgb[2], alpha))

    def get(self, x, y):
        i = (y * W + x) * 4
        return tuple(self.px[i:i + 4])

    def fill(self, x1, y1, x2, y2, rgb, alpha=255):
        for y in range(y1, y2):
            for x in range(x1, x2):
                self.put(x, y, rgb, alpha)


def draw_face(sheet, x1, y1, x2, y2, face, style):
    """The sprite's background; returns the colour its pictogram's '.' shows (None: the sheet)."""
    pressed = 'pressed' in style
    kind = style[0]
    border = scale(face, 0.55)
    if pressed:
        face = scale(face, 0.8)
        border = scale(border, 0.85)
    if kind == 'none':
        return None
    if kind in ('ring', 'flat'):
        sheet.fill(x1, y1, x2, y2, face)
        return face
    soft = kind == 'soft' and x2 - x1 >= 3 and y2 - y1 >= 3
    sheet.fill(x1, y1, x2, y2, face)
    for x in range(x1, x2):
        for y in (y1, y2 - 1):
            sheet.put(x, y, border, 128 if soft else 255)
    for y in range(y1, y2):
        for x in (x1, x2 - 1):
            sheet.put(x, y, border, 128 if soft else 255)
    if soft:
        for x, y in ((x1, y1), (x2 - 1, y1), (x1, y2 - 1), (x2 - 1, y2 - 1)):
            sheet.put(x, y, (0, 0, 0), 0)
    if pressed:
        # Pushed in: a shadow along the inner top and left edges.
        shadow = scale(face, 0.8)
        for x in range(x1 + 1, x2 - 1):
            sheet.put(x, y1 + 1, shadow)
        for y in range(y1 + 1, y2 - 1):
            sheet.put(x1 + 1, y, shadow)
    return face


def draw_picture(sheet, x1, y1, x2, y2, rows, ink, paper, zoom):
    height, width = len(rows), len(rows[0])
    if zoom is None:
        zoom = max(1, min((x2 - x1 - 2) // width, (y2 - y1 - 2) // height))
    left = x1 + (x2 - x1 - width * zoom) // 2
    top = y1 + (y2 - y1 - height * zoom) // 2
    palette = dict(FIXED)
    palette['#'] = ink
    if paper is not None:
        palette['o'] = mix(ink, paper, 0.5)
    else:
        palette['o'] = mix(ink, (255, 255, 255), 0.5)
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            if ch in '. ':
                continue
            if ch not in palette:
                sys.exit('draw-sprites: unknown pixel %r' % ch)
            for dy in range(zoom):
                for dx in range(zoom):
                    sheet.put(left + c * zoom + dx, top + r * zoom + dy, palette[ch])


def draw(table, art):
    sheet = Sheet()
    for name, x1, y1, x2, y2, face, style, picture in table:
        paper = draw_face(sheet, x1, y1, x2, y2, face, style)
        if picture == '-':
            continue
        zoom = None
        if '@' in picture:
            picture, z = picture.split('@')
            zoom = int(z)
        if picture not in art:
            sys.exit('draw-sprites: %s: no pictogram %s' % (name, picture))
        ink = scale(face, 0.3)
        if 'dim' in style:
            ink = mix(ink, face, 0.55)
        draw_picture(sheet, x1, y1, x2, y2, art[picture], ink, paper, zoom)
    return sheet


def png(width, height, rgba):
    raw = b''.join(b'\0' + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def zoom_page(sheet, table, path):
    """The pictured sprites four times enlarged over grey, in rows, for looking at them."""
    z, pad = 4, 6
    items = [r for r in table if r[7] != '-' and r[6][0] != 'none']
    page_w = 1600
    x = y = pad
    line_h = 0
    places = []
    for name, x1, y1, x2, y2, *_ in items:
        w, h = (x2 - x1) * z, (y2 - y1) * z
        if w > page_w - 2 * pad:
            continue
        if x + w + pad > page_w:
            x, y = pad, y + line_h + pad
            line_h = 0
        places.append((x1, y1, x2, y2, x, y))
        x += w + pad
        line_h = max(line_h, h)
    page_h = y + line_h + pad
    out = bytearray(page_w * page_h * 4)
    for i in range(page_w * page_h):
        out[i * 4:i * 4 + 4] = bytes((200, 200, 200, 255))
    for x1, y1, x2, y2, px, py in places:
        for sy in range(y1, y2):
            for sx in range(x1, x2):
                r, g, b, a = sheet.get(sx, sy)
                c = mix((200, 200, 200), (r, g, b), a / 255)
                for dy in range(z):
                    o = ((py + (sy - y1) * z + dy) * page_w + px + (sx - x1) * z) * 4
                    out[o:o + 4 * z] = bytes((c[0], c[1], c[2], 255)) * z
    open(path, 'wb').write(png(page_w, page_h, out))


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    table = read_table(sys.argv[1])
    art = read_pictograms(sys.argv[2])
    sheet = draw(table, art)
    open(sys.argv[3], 'wb').write(png(W, H, sheet.px))
    if len(sys.argv) == 5:
        zoom_page(sheet, table, sys.argv[4])


main()
