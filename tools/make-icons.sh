#!/usr/bin/env bash
# Draws the program's icon (500: a magnifier over lines of text, 16 and 32 pixels) and the
# lock cursor "CWLOCK" (32 x 32, a padlock) into src/resources/. The build uses the committed
# output; run this after changing a drawing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/src/resources}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Icon: grey text lines on white paper, a dark magnifier over them.
convert -size 32x32 xc:none \
  -fill white -stroke '#404040' -strokewidth 1 -draw 'rectangle 3,2 26,29' \
  -stroke '#7090c0' -strokewidth 2 \
  -draw 'line 6,7 23,7' -draw 'line 6,12 20,12' -draw 'line 6,17 23,17' -draw 'line 6,22 18,22' \
  -fill '#d8ecff' -stroke '#202020' -strokewidth 2 -draw 'circle 17,16 17,9' \
  -strokewidth 4 -draw 'line 22,21 29,28' \
  PNG32:"$tmp/icon32.png"
convert "$tmp/icon32.png" -resize 16x16 PNG32:"$tmp/icon16.png"
convert "$tmp/icon16.png" "$tmp/icon32.png" ICO:"$out/bview.ico"

# Cursor: a padlock, drawn black on white with a transparent surround.
convert -size 32x32 xc:none \
  -fill none -stroke black -strokewidth 3 -draw 'arc 9,3 23,19 180,360' \
  -draw 'line 9,11 9,15' -draw 'line 23,11 23,15' \
  -fill '#e0b020' -stroke black -strokewidth 2 -draw 'rectangle 6,15 26,29' \
  -fill black -stroke none -draw 'circle 16,21 16,23' -draw 'rectangle 15,22 17,26' \
  PNG32:"$tmp/lock.png"
convert "$tmp/lock.png" ICO:"$tmp/lock.ico"
# A cursor file is an icon file of type 2 whose entries carry the hot spot (the middle) where
# an icon has planes and bit count.
python3 - "$tmp/lock.ico" "$out/cwlock.cur" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
struct.pack_into('<H', data, 2, 2)
count = struct.unpack_from('<H', data, 4)[0]
for i in range(count):
    struct.pack_into('<HH', data, 6 + 16 * i + 4, 16, 16)
open(sys.argv[2], 'wb').write(data)
PY
