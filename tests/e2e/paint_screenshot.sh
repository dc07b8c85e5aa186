#!/usr/bin/env bash
# ./bview on a folder with a C file: the screenshot shows the view painted, with the separator
# above the status rows.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/paint
e2e_start "$fixture"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
e2e_settle "$id"
painted() { separator=$(e2e_colour_count "$(e2e_shot paint_screenshot)" "#CACAFF"); [ "$separator" -ge 200 ]; }
e2e_until 20 painted
echo "separator pixels: $separator"
[ "$separator" -ge 200 ] || e2e_fail "no separator line above the status rows"
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
