#!/usr/bin/env bash
# A reference in the text as a user follows it: with the mouse on "main" of "main.cpp:2",
# CONTROL+G opens a second view beside the first on line 2 of main.cpp.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/jump
mkdir -p "$folder"
for i in $(seq -w 1 60); do echo "main.cpp:2 is where to look, note $i"; done >"$folder/a-notes.txt"
for i in $(seq -w 1 30); do echo "int main line $i"; done >"$folder/main.cpp"

e2e_open_frame "$folder"
before=$(e2e_shot jump_reference_before)
# The right half of the middle rows: the notes are short, so it stays empty until a second
# view opens there.
right_lines() {
  e2e_text_lines "$1" "$((X + WIDTH / 2 + 20))" "$((Y + HEIGHT / 4))" "$((WIDTH / 2 - 60))" \
    "$((HEIGHT / 2))"
}
[ "$(right_lines "$before")" -le 1 ] || e2e_fail "text in the right half before the jump"
# The start of a note line in the middle of the window: the first column of the left half
# whose ink comes and goes (borders are ink all the way down), and a row with ink there.
read -r mx my < <(convert "$before" -crop "$((WIDTH / 2))x$((HEIGHT / 2))+${X}+$((Y + HEIGHT / 4))" \
  +repage -colorspace Gray -threshold 50% -negate -depth 8 gray:- 2>/dev/null |
  python3 -c '
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
d = sys.stdin.buffer.read()
ink = lambda x, y: d[y * w + x] != 0
left = next(x for x in range(w) if 0.05 < sum(ink(x, y) for y in range(h)) / h < 0.9)
row = next(y for y in range(h // 2, h) if any(ink(x, y) for x in range(left, left + 24)))
print(left + 6, row + 3)' "$((WIDTH / 2))" "$((HEIGHT / 2))")
[ -n "${mx:-}" ] || e2e_fail "no text line found"
xdotool mousemove --sync $((X + mx - 2)) $((Y + HEIGHT / 4 + my))
xdotool mousemove --sync $((X + mx)) $((Y + HEIGHT / 4 + my))
e2e_wait_still
e2e_key ctrl+g
beside() { lines=$(right_lines "$(e2e_shot jump_reference)"); [ "$lines" -ge 3 ]; }
e2e_until 20 beside
echo "text lines in the right half after the jump: $lines"
[ "$lines" -ge 3 ] || e2e_fail "no second view with text beside the first"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
