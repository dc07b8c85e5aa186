#!/usr/bin/env bash
# The mouse as a user moves it: over a line of the second file the frame's title becomes that
# file's name, and CONTROL+G then goes to a line of that file.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/mouse
mkdir -p "$folder"
for i in $(seq -w 1 40); do echo "first file line $i"; done >"$folder/a-first.txt"
for i in $(seq -w 1 60); do echo "second file content line $i"; done >"$folder/b-second.txt"

e2e_open_frame "$folder"
# One page down the second file begins near the top; two thirds down lies a line of it.
e2e_key Next
e2e_wait_moved "$e2e_sum" || e2e_fail "PAGE DOWN did not move the text"
[ "$(xdotool getwindowname "$id")" != "b-second.txt" ] || e2e_fail "the title named the file before the move"
xdotool mousemove --sync $((X + WIDTH / 3)) $((Y + HEIGHT * 2 / 3))
xdotool mousemove --sync $((X + WIDTH / 3 + 8)) $((Y + HEIGHT * 2 / 3 + 2))
e2e_wait_title "$id" b-second.txt 20 ||
  e2e_fail "title after the move: '$(xdotool getwindowname "$id" 2>/dev/null)'"
e2e_wait_still
before=$(e2e_text_sum "$(e2e_shot mouse_over_second)")

e2e_key ctrl+g
box=$(e2e_wait_window "Goto line number:" 30) || e2e_fail "no goto dialog"
e2e_focus "$box" || e2e_fail "the goto dialog does not take the keys"
xdotool type --delay 80 5
e2e_key Return
e2e_wait_gone "$box" 20 || e2e_fail "Return did not end the goto dialog"
e2e_wait_moved "$before" || e2e_fail "the goto did not move the text"
e2e_shot mouse_goto_line >/dev/null
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
