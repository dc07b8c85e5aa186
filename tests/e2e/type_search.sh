#!/usr/bin/env bash
# Typing a word that two files hold: the frame title becomes the word and the view shows only
# the matching lines under their files' names.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/search
e2e_open_frame "$fixture"
before=$(e2e_text_lines "$(e2e_shot type_search_before)" $(e2e_text_area))
xdotool type --delay 120 walrus
e2e_wait_window walrus 30 >/dev/null || e2e_fail "the frame title is not the typed word"
# The title row, and for each of the two files its header, its name and its hit (close lines
# may merge into one run of ink), where the whole text showed twenty and more.
filtered() {
  after=$(e2e_text_lines "$(e2e_shot type_search)" $(e2e_text_area))
  [ "$after" -ge 4 ] && [ "$after" -le 10 ]
}
e2e_wait_still
e2e_until 20 filtered
echo "text lines before: $before, in the filtered view: $after"
[ "$before" -ge 20 ] || e2e_fail "only $before text lines before the search"
[ "$after" -ge 4 ] && [ "$after" -le 10 ] || e2e_fail "$after text lines in the filtered view"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
