#!/usr/bin/env bash
# A bookmark made with CONTROL+SHIFT+R is saved at exit: the set file appears in the working
# folder, beginning with its magic.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/search
work=$e2e_tmp/work
mkdir -p "$work"
cd "$work" || e2e_fail "no working folder"
e2e_open_frame "$fixture"
xdotool type --delay 120 walrus
e2e_wait_window walrus 30 >/dev/null || e2e_fail "the search did not run"
e2e_wait_still
e2e_key ctrl+shift+r
e2e_key shift+Escape
# An exit question, where the configuration asks one.
e2e_until 30 eval '! e2e_running || [ -n "$(e2e_find_window "Please confirm:")" ]'
if e2e_running; then e2e_answer_box "Please confirm:" Return 5; fi
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
set_file=$work/zz-bookmarks.1.bvbm
[ -f "$set_file" ] || { ls -la "$work"; e2e_fail "no bookmark set file"; }
magic=$(head -c 8 "$set_file")
[ "$magic" = "BVBKM101" ] || e2e_fail "the set file begins with '$magic'"
echo "set file: $(wc -c <"$set_file") bytes"
