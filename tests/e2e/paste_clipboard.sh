#!/usr/bin/env bash
# Text that another program put on the X clipboard, pasted with CONTROL+V, becomes the find mask:
# the frame's title shows it.
. "$(dirname "$0")/lib.sh"
clip_pid=
e2e_paste_cleanup() {
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
  e2e_cleanup
}
trap e2e_paste_cleanup EXIT
e2e_open_frame "$e2e_top/tests/fixtures/view"
# The program copies something of its own first: the paste must not take that one.
e2e_key ctrl+c
e2e_wait_clip "alpha line one" || e2e_fail "the program's own copy did not reach the clipboard"
printf 'walrus tusk\nsecond line\n' >"$e2e_tmp/clip.txt"
# In the foreground, so that it can be stopped at the end.
xclip -i -selection clipboard -quiet <"$e2e_tmp/clip.txt" >/dev/null 2>&1 &
clip_pid=$!
e2e_wait_clip "walrus tusk" || e2e_fail "xclip did not take the clipboard"
e2e_focus "$id"
# Wine takes the X clipboard over when it is read; the paste is tried again until it shows.
e2e_key_until 30 ctrl+v eval '[ -n "$(e2e_find_window "walrus tusk")" ]'
pasted=$?
e2e_shot paste_clipboard >/dev/null
[ "$pasted" = 0 ] || e2e_fail "the frame title is not the pasted text"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
