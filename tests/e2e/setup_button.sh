#!/usr/bin/env bash
# ./bview on a folder: a click on the setup button in the top row opens the Setup dialog, and
# ESCAPE closes it again without ending the program.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/paint
e2e_start "$fixture"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
eval "$(xdotool getwindowgeometry --shell "$id")"

# The setup button is drawn in its sprite's own colour: wait for it, then take its middle.
e2e_until 40 e2e_button "#DAD2F2" || e2e_fail "no setup button in the screenshot"
cx=$e2e_button_x
cy=$e2e_button_y
echo "setup button at $cx,$cy"
e2e_click "$cx" "$cy"
dialog=$(e2e_wait_window "Brelvin View Options Setup" 30) || e2e_fail "no Setup dialog after the click"
e2e_focus "$dialog"
e2e_key Escape
e2e_wait_gone "$dialog" 10 || e2e_fail "the dialog stayed"
e2e_running || e2e_fail "the program ended with the dialog"
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
