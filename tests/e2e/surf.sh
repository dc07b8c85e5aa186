#!/usr/bin/env bash
# Surf scrolling as a user drags: the left button held on blank text and the mouse moved down
# scrolls the text, faster the longer the drag goes on.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/surf
mkdir -p "$folder"
for i in $(seq -w 1 3000); do echo "surfed line $i"; done >"$folder/long.txt"

e2e_open_frame "$folder"
# Blank text: right of the short lines, half way down.
px=$((X + WIDTH / 2)) py=$((Y + HEIGHT / 2))
xdotool mousemove --sync "$px" "$py"
e2e_wait_still
start=$(e2e_text_sum "$(e2e_shot surf_start)")
xdotool mousedown 1
# Each step moves 6 px down, at a hand's pace; the program puts the pointer back after every step.
steps() {
  local i
  for ((i = 0; i < $1; i++)); do
    xdotool mousemove_relative -- 0 6
    sleep 0.05
  done
}
steps 10
e2e_wait_moved "$start"
early=$(e2e_text_sum "$(e2e_shot surf_after_10)")
steps 60
e2e_wait_moved "$early"
late=$(e2e_text_sum "$(e2e_shot surf_after_70)")
xdotool mouseup 1
[ "$early" != "$start" ] || e2e_fail "ten steps did not scroll"
[ "$late" != "$early" ] || e2e_fail "sixty more steps did not scroll"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
