#!/usr/bin/env bash
# ./bview on a folder shows the frame with the folder's lines; Alt+F4 ends it with 0.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/view
e2e_start "$fixture"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
e2e_settle "$id"
lines=$(cat "$fixture"/*.txt | wc -l)
# The frame's client area: below its caption and menu bar.
shown() { seen=$(e2e_text_lines "$(e2e_shot start_and_exit)" $(e2e_text_area)); [ "$seen" -ge "$lines" ]; }
e2e_until 20 shown
echo "text lines on screen: $seen, fixture lines: $lines"
[ "$seen" -ge "$lines" ] || e2e_fail "only $seen text lines on screen"
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
