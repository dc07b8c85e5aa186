#!/usr/bin/env bash
# A second folder opened from inside the program: CONTROL+O brings the folder chooser (the open
# button's menu cannot show while no bar places the button), its path typed into the chooser's
# field; the folder's text replaces the first one, and a word that only it holds is found by
# typing it.
. "$(dirname "$0")/lib.sh"
e2e_open_frame "$e2e_top/tests/fixtures/view"
second=$e2e_top/tests/fixtures/search
e2e_key ctrl+o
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
