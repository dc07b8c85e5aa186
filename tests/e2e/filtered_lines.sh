#!/usr/bin/env bash
# The lines of a filtered view as a user opens them: a click on a line shows it in the whole text
# at the row where it was clicked; so does the popup's "go to location" icon beside a line; a
# right click shows the line in a second view beside, and a middle click in the other view.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/filtered
mkdir -p "$folder"
# Every third line is a hit, so a neighbouring row of the list is another line of the text.
for i in $(seq -w 1 300); do
  if [ $((10#$i % 3)) = 0 ]; then echo "zeta marker on row $i"; else echo "plain filler row $i"; fi
done >"$folder/sparse.txt"

e2e_open_frame "$folder"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
e2e_wait_still
xdotool type --delay 80 zeta
e2e_wait_title "$id" zeta 30 || e2e_fail "the search did not run"
e2e_wait_still
e2e_key Next
e2e_wait_moved "$e2e_sum" || e2e_fail "PAGE DOWN did not move the list"

# The ink rows of the left half's text area: "top bottom" of text line number $2 (from 0), and
# the first column with ink, all in screen coordinates.
line_at() {   # $1 screenshot, $2 line number, $3 left edge, $4 width
  read -r ax ay aw ah <<<"$(e2e_text_area)"
  convert "$1" -crop "${4}x${ah}+${3}+${ay}" +repage -colorspace Gray -threshold 50% -negate \
    -depth 8 gray:- 2>/dev/null | python3 -c '
import sys
w, h, n, ox, oy = (int(a) for a in sys.argv[1:])
d = sys.stdin.buffer.read()
rows = [any(d[y * w:(y + 1) * w]) for y in range(h)]
runs, y = [], 0
while y < h:
    if rows[y]:
        top = y
        while y < h and rows[y]: y += 1
        runs.append((top, y - 1))
    else:
        y += 1
top, bottom = runs[n]
left = min(x for x in range(w) for yy in range(top, bottom + 1) if d[yy * w + x])
print(oy + top, oy + bottom, ox + left)' "$4" "$ah" "$2" "$3" "$ay"
}
# The text of one row as a checksum: 200 pixels from its first ink.
row_sum() {   # $1 screenshot, $2 top, $3 bottom, $4 left
  convert "$1" -crop "200x$(($3 - $2 + 1))+$4+$2" +repage -colorspace Gray -threshold 50% gray:- \
    2>/dev/null | md5sum | cut -d' ' -f1
}
left_x=$((X + 7)) half=$((WIDTH / 2 - 40))
# A screenshot $1 of the list, and line $2 of its left half: top, bottom, left and its checksum.
pick_line() {
  shot=$(e2e_shot "$1")
  read -r top bottom left <<<"$(line_at "$shot" "$2" "$left_x" "$half")"
  [ -n "${left:-}" ] || e2e_fail "no lines in the filtered view ($1)"
  want=$(row_sum "$shot" "$top" "$bottom" "$left")
}
# Moves the pointer to x $1, y $2 and waits until what it rests on is drawn.
point_at() {
  xdotool mousemove --sync "$1" "$2"
  e2e_wait_still
}
# After $2: the whole text shows, with the picked line at the row where it was.
expect_opened() {
  e2e_wait_moved "$e2e_sum"
  local after
  after=$(e2e_shot "$1")
  [ "$(e2e_text_sum "$after")" != "$(e2e_text_sum "$shot")" ] || e2e_fail "$2 left the list as it was"
  [ "$(row_sum "$after" "$top" "$bottom" "$left")" = "$want" ] || e2e_fail "$2 showed another line"
}

# 1. A click on a line's text.
pick_line filtered_list 20
point_at $((left + 3)) $(((top + bottom) / 2))
xdotool click 1
expect_opened filtered_line_opened "the click"

# 2. The popup of a right click beside a line, low in its row; its middle icon goes there.
e2e_key F4
e2e_wait_moved "$e2e_sum" || e2e_fail "F4 did not go back to the list"
pick_line filtered_list_again 14
px=$((left + 330)) py=$((bottom + 2))
point_at "$px" "$py"
xdotool click 3
e2e_wait_moved "$e2e_sum" || e2e_fail "no popup beside the line"
point_at $((px + 1)) "$py"
xdotool click 1
expect_opened filtered_popup_location "the location icon"

# 3. A right click on a line's text: a second view on the right shows it at the same row.
e2e_key F4
e2e_wait_moved "$e2e_sum" || e2e_fail "F4 did not go back to the list"
pick_line filtered_list_third 24
point_at $((left + 3)) $(((top + bottom) / 2))
xdotool click 3
right_x=$((X + WIDTH / 2 + 7))
beside() {
  shot2=$(e2e_shot filtered_line_elsewhere)
  read -r rtop rbottom rleft <<<"$(line_at "$shot2" 0 "$right_x" "$half" 2>/dev/null)"
  [ -n "${rleft:-}" ]
}
e2e_until 20 beside || e2e_fail "no second view beside the list"
e2e_wait_still
shot2=$(e2e_shot filtered_line_elsewhere)
[ "$(row_sum "$shot2" "$top" "$bottom" "$rleft")" = "$want" ] ||
  e2e_fail "the second view shows another line at the clicked row"

# 4. The list scrolled on, a middle click on a line: the other view follows.
point_at $((left + 100)) $(((top + bottom) / 2))
xdotool click --repeat 3 --delay 150 5
e2e_wait_moved "$e2e_sum" || e2e_fail "the wheel did not scroll the list"
pick_line filtered_list_scrolled 10
[ "$(row_sum "$shot" "$top" "$bottom" "$rleft")" != "$want" ] || e2e_fail "the other view already shows the line"
point_at $((left + 3)) $(((top + bottom) / 2))
xdotool click 2
followed() { [ "$(row_sum "$(e2e_shot filtered_line_middle)" "$top" "$bottom" "$rleft")" = "$want" ]; }
e2e_until 20 followed || e2e_fail "the middle click did not show the line in the other view"

e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
