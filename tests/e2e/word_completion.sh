#!/usr/bin/env bash
# With the global dictionary on, typing the start of a loaded word shows its completion beside
# the find mask, and Return takes the completion into the mask (the frame title follows it).
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/search
# The frame at rest: the dictionary's button has stopped showing the build's progress.
BVIEW_CONFIG=globaldict:yes e2e_open_frame "$fixture"
xdotool type --delay 150 walr
e2e_wait_window walr 30 >/dev/null || e2e_fail "the frame title is not the typed start"
e2e_wait_still
e2e_shot word_completion >/dev/null
e2e_key Return
e2e_wait_window walrus 30 >/dev/null || e2e_fail "Return did not take over the completion"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
