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
e2e_wait_moved "$first" || e2e_fail "PAGE DOWN did not move the text"
paged=$(e2e_text_sum "$(e2e_shot keys_page_down)")
e2e_key ctrl+shift+End
e2e_wait_moved "$paged" || e2e_fail "CONTROL+SHIFT+END did not move the text"
e2e_shot keys_end >/dev/null
e2e_key Escape
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "ESCAPE: exit code $e2e_rc"

# Asking before the exit: N keeps the program, Y ends it.
BVIEW_CONFIG=appexitask:yes e2e_open_frame "$folder"
e2e_key shift+Escape
e2e_answer_box "Please confirm:" n 30 || e2e_fail "no exit question, or N did not answer it"
e2e_focus "$id" || e2e_fail "the frame is gone after N"
e2e_running || e2e_fail "N ended the program"
e2e_key shift+Escape
e2e_answer_box "Please confirm:" y 30 || e2e_fail "no exit question the second time"
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "Y: exit code $e2e_rc"
