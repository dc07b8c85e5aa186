#!/usr/bin/env bash
# Without anything to load the viewer shows its intro text.
. "$(dirname "$0")/lib.sh"
e2e_start
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
e2e_settle "$id"
seen() { seen=$(e2e_text_lines "$(e2e_shot intro)" $(e2e_text_area)); [ "$seen" -ge 1 ]; }
e2e_until 20 seen || e2e_fail "the intro shows no text"
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
