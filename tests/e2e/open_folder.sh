#!/usr/bin/env bash
# A second folder opened from inside the program: a click on the open button drops its menu, a
# click on the menu's "load folder" brings the folder chooser, the folder's path is typed into
# the chooser's field; the folder's text replaces the first one, and a word that only it holds
# is found by typing it.
. "$(dirname "$0")/lib.sh"
e2e_open_frame "$e2e_top/tests/fixtures/view"
second=$e2e_top/tests/fixtures/search

# The open button is drawn in its sprite's own colour.
open="#B653D0"
box=
for _ in $(seq 60); do
  shot=$(e2e_shot open_folder_button)
  box=$(convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black +opaque "$open" \
    -fill white -opaque "$open" -trim -format '%w %h %X %Y' info: 2>/dev/null)
  read -r bw bh bx by <<<"$box"
  [ -n "${by:-}" ] && [ "$bw" -ge 20 ] && [ "$bw" -lt 60 ] && break
  box=
  sleep 0.5
done
[ -n "$box" ] || e2e_fail "no open button in the screenshot"
cx=$((X + ${bx#+} + bw / 2))
e2e_click "$cx" $((Y + ${by#+} + bh / 2))
# The menu drops down centred under the button: "load folder" is its first item, left of the
# middle, 10 px below the button.
grey=0
for _ in $(seq 40); do
  grey=$(e2e_colour_count "$(e2e_shot open_folder_menu)" "#F0F0F0")
  [ "$grey" -ge 2000 ] && break
  sleep 0.25
done
[ "$grey" -ge 2000 ] || e2e_fail "no open menu under the button ($grey grey pixels)"
e2e_click $((cx - 20)) $((Y + ${by#+} + bh + 18))
chooser=$(e2e_wait_window "Select a folder to open" 60) || e2e_fail "no folder chooser came"
e2e_focus "$chooser"
xdotool type --delay 40 "$(e2e_winpath "$second")"
e2e_shot open_folder_chooser >/dev/null
e2e_key Return
gone=0
for _ in $(seq 150); do
  xdotool search --name "^Select a folder to open\$" >/dev/null 2>&1 || { gone=1; break; }
  sleep 0.2
done
[ "$gone" = 1 ] || e2e_fail "the chooser did not close"
e2e_focus "$id"
xdotool type --delay 120 walrus
e2e_wait_window walrus 30 >/dev/null || e2e_fail "the frame title is not the typed word"
# The filtered view lists the two files that hold the word, under their names, where the first
# folder holds it nowhere.
after=0
for _ in $(seq 40); do
  shot=$(e2e_shot open_folder)
  after=$(e2e_text_lines "$shot" $(e2e_text_area))
  [ "$after" -ge 4 ] && [ "$after" -le 10 ] && break
  sleep 0.5
done
echo "text lines in the filtered view: $after"
[ "$after" -ge 4 ] && [ "$after" -le 10 ] || e2e_fail "$after text lines in the filtered view"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
