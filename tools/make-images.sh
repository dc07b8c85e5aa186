#!/usr/bin/env bash
# Draws the program's own images into src/resources/images/ (or the folder given): the icon
# sheet from the sprite table sprites.txt and its pictograms.txt, the second sheet and the help
# pictures. Run by hand after changing the table or a drawing; the outputs are committed and the
# build only embeds them. Needs python3 and ImageMagick's convert.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
src=$top/src/resources/images
dir=${1:-$src}
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The icon sheet: the sprite table's faces with the pictograms over them.
python3 "$top/tools/draw-sprites.py" "$src/sprites.txt" "$src/pictograms.txt" "$dir/icon-sheet.png"

# The second sheet: a grid of tiles that shade from blue to orange.
{
  for row in $(seq 0 9); do
    for col in $(seq 0 9); do
      x=$((col * 80 + 8)); y=$((row * 80 + 8))
      printf 'fill "#%02X%02X%02X" stroke "#404040" roundrectangle %d,%d %d,%d 10,10\n' \
        $((40 + col * 22)) $((90 + row * 12)) $((230 - col * 20)) $x $y $((x + 63)) $((y + 63))
    done
  done
} > "$work/sheet2.mvg"
convert -size 800x800 xc:none +antialias -strokewidth 1 -draw "$(cat "$work/sheet2.mvg")" \
  -define png:exclude-chunks=date,time -strip PNG32:"$dir/icon-sheet2.png"

# Help pictures: baseline JPEGs, widths a multiple of 4.
picture() {   # name width height mvg
  convert -size "$2x$3" xc:white -strokewidth 2 -draw "$4" -strip -interlace none \
    -quality 80 "$dir/$1.jpg"
}

# A window: frame, title band and grey text lines; $1 x, $2 y, $3 width, $4 height.
window() {
  local x=$1 y=$2 w=$3 h=$4 line
  printf 'fill "#FFFFFF" stroke "#667799" rectangle %d,%d %d,%d\n' "$x" "$y" $((x + w)) $((y + h))
  printf 'fill "#C8D4EC" stroke none rectangle %d,%d %d,%d\n' $((x + 1)) $((y + 1)) $((x + w - 1)) $((y + 14))
  for line in $(seq $((y + 26)) 14 $((y + h - 12))); do
    printf 'stroke "#B0B0B0" line %d,%d %d,%d\n' $((x + 10)) "$line" $((x + w - 10 - (line * 7 % 40))) "$line"
  done
}

keys=""
for row in 0 1 2 3; do
  for col in $(seq 0 11); do
    x=$((20 + col * 50 + row * 12)); y=$((20 + row * 50))
    fill='#EEEEEE'; [ $((col + row)) -eq 5 ] || [ $((col * row)) -eq 6 ] && fill='#FFD27F'
    keys+=$(printf 'fill "%s" stroke "#555555" roundrectangle %d,%d %d,%d 6,6\n' "$fill" $x $y $((x + 42)) $((y + 42)))$'\n'
  done
done
picture basekeys 660 240 "$keys"

indent=$(window 10 10 380 280)$'\n'
for i in 0 1 2 3 4 5 6 7 8; do
  x=$((40 + (i % 3) * 30)); y=$((40 + i * 26))
  indent+=$(printf 'fill "#7FA7E8" stroke "#3A5A99" rectangle %d,%d %d,%d\n' $x $y $((x + 200)) $((y + 16)))$'\n'
done
picture bmindent 400 300 "$indent"

seq=""
for i in 0 1 2 3 4; do
  x=$((30 + i * 90))
  seq+=$(printf 'fill "#F2A65A" stroke "#8A5220" polygon %d,60 %d,60 %d,90 %d,120 %d,120\n' $x $((x + 50)) $((x + 40)) $((x + 50)) $x)$'\n'
  [ $i -lt 4 ] && seq+=$(printf 'stroke "#444444" line %d,90 %d,90\nfill "#444444" stroke none polygon %d,84 %d,90 %d,96\n' $((x + 55)) $((x + 82)) $((x + 78)) $((x + 86)) $((x + 78)))$'\n'
done
picture bmseq 480 200 "$seq"

marks=$(window 10 10 580 380)$'\n'
for i in 0 1 2 3 4 5 6 7 8 9; do
  y=$((40 + i * 30)); fill='#9FD39F'; [ $i -eq 3 ] && fill='#FFB0B0'
  marks+=$(printf 'fill "%s" stroke "#507050" rectangle 430,%d 575,%d\n' "$fill" $y $((y + 22)))$'\n'
done
picture bookmarks 600 400 "$marks"

drag=$(window 10 10 500 300)$'\n'
drag+='fill "#A8C8FF" stroke none rectangle 60,80 330,150'$'\n'
drag+='fill none stroke "#D04040" stroke-dasharray 6 4 line 60,80 330,150'$'\n'
drag+='fill "#000000" stroke "#FFFFFF" stroke-dasharray none polygon 330,150 330,175 337,168 343,180 348,177 342,166 352,165'
picture dragex 520 320 "$drag"

dicon='fill "#7FBF7F" stroke "#356035" roundrectangle 30,80 90,140 8,8'$'\n'
dicon+='fill none stroke "#888888" stroke-dasharray 8 6 path "M 100,110 C 160,30 220,190 280,110"'$'\n'
dicon+='fill "#7FBF7F" stroke "#356035" stroke-dasharray none roundrectangle 270,90 320,140 8,8'
picture dragicon 360 240 "$dicon"

tile=""
for i in 0 1 2; do tile+=$(window $((10 + i * 195)) 20 185 260)$'\n'; done
picture htile 600 300 "$tile"

logp=$(window 10 10 480 280)$'\n'
for i in 0 1 2 3 4 5; do
  y=$((180 + i * 16)); colour='#909090'; [ $i -eq 2 ] && colour='#E04040'; [ $i -eq 4 ] && colour='#4060E0'
  logp+=$(printf 'stroke "%s" stroke-width 3 line %d,%d 470,%d\n' "$colour" $((250 + i * 20)) $y $y)$'\n'
done
picture log 500 300 "$logp"

logo='fill "#EAF0FA" stroke none rectangle 0,0 319,199'$'\n'
for y in 40 60 80 100 120 140 160; do logo+=$(printf 'stroke "#9AA8C0" stroke-width 4 line 30,%d 290,%d\n' $y $y)$'\n'; done
logo+='fill none stroke "#20406A" stroke-width 10 circle 150,95 150,145'$'\n'
logo+='stroke "#20406A" stroke-width 16 line 186,131 240,185'
picture logo 320 200 "$logo"

echo "make-images: wrote $(ls "$dir" | grep -c -E '\.(png|jpg)$') images into $dir"
