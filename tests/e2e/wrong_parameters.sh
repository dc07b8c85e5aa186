#!/usr/bin/env bash
# A parameter the file set rejects: the box says so, and Return ends the program with 9.
. "$(dirname "$0")/lib.sh"
e2e_start "$e2e_top/tests/fixtures/view" -bogus
e2e_answer_box "Brelvin View: wrong parameters" Return 60 || { cat "$e2e_tmp/out.log"; e2e_fail "no box"; }
e2e_wait_exit 30
[ "$e2e_rc" = 9 ] || e2e_fail "exit code $e2e_rc"
