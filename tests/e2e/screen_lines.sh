#!/usr/bin/env bash
# What the screen shows is what the keys act on, read back from the screenshots with the
# assistance bar on and a line height below 22: paging through 200 numbered lines shows every
# line, a page repeats at most one line of the one before; the screen copy holds exactly the
# lines on screen and nothing behind the text; CONTROL+G 150 and a hit step (F3) show their line
# with rows above it.
. "$(dirname "$0")/lib.sh"
rows_py="python3 $(dirname "$0")/screen_rows.py"
folder=$e2e_tmp/numbered
mkdir -p "$folder"
$rows_py make "$folder/numbered.txt" 200

# The numbers on screen, top to bottom, in $shown (one a line); the row pitch in $pitch.
read_screen() {
  local shot out
  shot=$(e2e_shot "$1")
  read -r ax ay aw ah <<<"$(e2e_text_area)"
  out=$($rows_py read "$shot" "$ax" "$ay" 220 "$ah")
  shown=$(grep -v -e '^-$' -e '^pitch' <<<"$out")
  pitch=$(sed -n 's/^pitch //p' <<<"$out")
}
# Whether the screen shows other numbers than $1 (empty: any number at all).
changed() {
  read_screen "$2"
  [ -n "$shown" ] && [ "$shown" != "$1" ]
}
# Waits up to 30 s for the screen to show other numbers than $1.
wait_change() { e2e_until 30 changed "$@"; }
has() { grep -q -x "$1" <<<"$shown"; }

# Without the automatic filtered view, so that a search and F3 step through the whole text.
BVIEW_CONFIG=assist:yes,autofilter:no e2e_open_frame "$folder"
wait_change "" screen_lines_start || e2e_fail "no numbered line is shown"
[ "$pitch" -gt 0 ] && [ "$pitch" -lt 22 ] || e2e_fail "the line height is $pitch, not below 22"
has 1 || e2e_fail "the first line is not shown: $(tr '\n' ' ' <<<"$shown")"

# Page by page to the end, and back.
for key in Next Prior; do
  seen=$shown
  last=200
  [ $key = Prior ] && last=1
  for ((page = 0; page < 30; page++)); do
    before=$shown
    e2e_key "$key"
    wait_change "$before" "screen_lines_$key" || e2e_fail "$key did not move the text"
    repeated=$(comm -12 <(sort <<<"$before") <(sort <<<"$shown") | wc -l)
    # Only the step back to the start shows more of the page before.
    [ "$repeated" -le 1 ] || { [ "$key" = Prior ] && has 1; } ||
      e2e_fail "$key repeats $repeated lines: $(tr '\n' ' ' <<<"$shown")"
    seen=$(printf '%s\n%s' "$seen" "$shown")
    has $last && break
  done
  missing=$(comm -23 <(seq 1 200 | sort) <(sort -u <<<"$seen") | sort -n | tr '\n' ' ')
  [ -z "$missing" ] || e2e_fail "$key never showed the lines $missing"
done

# The screen copy: the lines on screen, and nothing behind the text's end on the clipboard.
e2e_key Next Next
wait_change "$shown" screen_lines_copy || e2e_fail "the text did not move"
e2e_key ctrl+c
# As Windows programs get it, and as X programs get it: the same lines, and behind the text
# nothing but the zeros of the block.
win=$e2e_tmp/clip.win
raw=$e2e_tmp/clip.raw
last_row=$(tail -n 1 <<<"$shown")
# Whether the clipboard, as Windows programs get it (into $win) and as X programs get it (into
# $raw), ends with the last row on screen.
win_copied() { e2e_win_clip >"$win" 2>/dev/null; grep -q -a " $last_row"$'\r'"\$" "$win"; }
x_copied() { xclip -o -selection clipboard >"$raw" 2>/dev/null; grep -q -a " $last_row\$" "$raw"; }
e2e_until 20 win_copied
copied=$(tr -d '\r' <"$win" | sed -n 's/.* \([0-9][0-9]*\)$/\1/p')
[ "$copied" = "$shown" ] ||
  e2e_fail "the copy holds $(tr '\n' ' ' <<<"$copied")but the screen $(tr '\n' ' ' <<<"$shown")"
e2e_until 10 x_copied
python3 - "$raw" "$win" <<'PY' || e2e_fail "the clipboard holds bytes behind the text"
import sys
data = open(sys.argv[1], 'rb').read()
text, _, behind = data.partition(b'\0')
assert text == open(sys.argv[2], 'rb').read().replace(b'\r\n', b'\n'), text[-40:]
assert behind.strip(b'\0') == b'', behind
PY

# CONTROL+G 150 with the mouse in the text, behind a line's end: line 150 with rows above it.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
e2e_key ctrl+g
dialog=$(e2e_wait_window "Goto line number:" 30) || { e2e_shot screen_lines_no_goto >/dev/null; e2e_fail "no goto dialog"; }
e2e_focus "$dialog"
xdotool type --delay 80 150
start=$(date +%s%N)
e2e_key Return
e2e_wait_gone "$dialog" 5
echo "the goto dialog closed $((($(date +%s%N) - start) / 1000000)) ms after Return"
e2e_focus "$id"
wait_change "$shown" screen_lines_goto || e2e_fail "CONTROL+G 150 did not move the text"
has 150 || e2e_fail "CONTROL+G 150 shows $(tr '\n' ' ' <<<"$shown")"
above=$(grep -n -x 150 <<<"$shown" | cut -d: -f1)
[ "$above" -gt 3 ] || e2e_fail "line 150 stands in text row $above"

# A search and one hit step: the first hit 15, then 115.
xdotool type --delay 150 15
# The search for 15 has run once only line 15 of the page carries a hit's colour (for 1 the
# lines 1 and 10 to 19 did).
searched() {
  read_screen screen_lines_search
  marked=$($rows_py hits "$e2e_out/screen_lines_search.png" $((ax + 250)) "$ay" 250 "$ah")
  has 15 && [ "$marked" = 1 ]
}
e2e_until 20 searched
has 15 || e2e_fail "the search for 15 does not show line 15: $(tr '\n' ' ' <<<"$shown")"
e2e_key F3
stepped() { read_screen screen_lines_f3; has 115; }
e2e_until 20 stepped
has 115 || e2e_fail "F3 after line 15 does not show line 115: $(tr '\n' ' ' <<<"$shown")"

# SHIFT+click on the help button (the red one at the top right) opens the help at its welcome
# line with two rows above it. The screen copy, which holds exactly the lines on screen as shown
# above, tells which lines those are.
e2e_shot screen_lines_before_help >/dev/null
e2e_until 20 e2e_button '#DFD2F2' 100 || e2e_fail "no help button at the top right"
xdotool mousemove --sync "$e2e_button_x" "$e2e_button_y"
xdotool keydown shift click 1 keyup shift
help=$e2e_tmp/help.win
# The help's text may still be on its way when the first copy is made.
help_copied() { e2e_win_clip >"$help" 2>/dev/null; grep -q "built-in help" "$help"; }
e2e_key_until 60 ctrl+c help_copied
e2e_shot screen_lines_help >/dev/null
welcome=$(grep -n "Welcome to the built-in help" "$help" | cut -d: -f1)
[ -n "$welcome" ] || e2e_fail "SHIFT+click on help does not show the welcome line: $(head -c 300 "$help")"
[ "$welcome" -ge 3 ] || e2e_fail "the welcome line stands in text row $welcome"

e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
