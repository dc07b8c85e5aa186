#!/usr/bin/env bash
# Keys as a user presses them: PAGE DOWN and CONTROL+SHIFT+END move the text, ESCAPE ends the
# program with 0, and with appexitask SHIFT+ESCAPE asks first.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/pages
mkdir -p "$folder"
for i in $(seq -w 1 400); do echo "numbered line $i of the paging text"; done >"$folder/pages.txt"

e2e_open_frame "$folder"
first=$(e2e_text_sum "$(e2e_shot keys_start)")
e2e_key Next
sleep 1
paged=$(e2e_text_sum "$(e2e_shot keys_page_down)")
[ "$paged" != "$first" ] || e2e_fail "PAGE DOWN did not move the text"
e2e_key ctrl+shift+End
sleep 1
ended=$(e2e_text_sum "$(e2e_shot keys_end)")
[ "$ended" != "$paged" ] || e2e_fail "CONTROL+SHIFT+END did not move the text"
e2e_key Escape
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "ESCAPE: exit code $e2e_rc"

# Asking before the exit: N keeps the program, Y ends it.
BVIEW_CONFIG=appexitask:yes e2e_start "$folder"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
sleep 2
e2e_focus "$id"
e2e_key shift+Escape
box=$(e2e_wait_window "Please confirm:" 30) || e2e_fail "no exit question"
e2e_focus "$box"
e2e_key n
sleep 2
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "N ended the program"
e2e_focus "$id"
e2e_key shift+Escape
e2e_answer_box "Please confirm:" y 30 || e2e_fail "no exit question the second time"
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "Y: exit code $e2e_rc"
