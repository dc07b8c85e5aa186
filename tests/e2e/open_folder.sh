#!/usr/bin/env bash
# A second folder opened from inside the program: a click on the open button drops its menu, a
# click on the menu's "load folder" brings the folder chooser, the folder's path is typed into
# the chooser's field; the folder's text replaces the first one, and a word that only it holds
# is found by typing it.
. "$(dirname "$0")/lib.sh"
e2e_open_frame "$e2e_top/tests/fixtures/view"
second=$e2e_top/tests/fixtures/search

# The open button is drawn in its sprite's own colour.
e2e_until 40 e2e_button "#C9E1F2" || e2e_fail "no open button in the screenshot"
cx=$e2e_button_x
e2e_click "$cx" "$e2e_button_y"
# The menu drops down centred under the button: "load folder" is its first item, left of the
# middle, 10 px below the button.
e2e_until 10 e2e_shows_colour "#F0F0F0" 2000 ||
  e2e_fail "no open menu under the button ($e2e_colour_n grey pixels)"
e2e_shot open_folder_menu >/dev/null
e2e_click $((cx - 20)) $((e2e_button_bottom + 18))
chooser=$(e2e_wait_window "Select a folder to open" 60) || e2e_fail "no folder chooser came"
e2e_focus "$chooser"
xdotool type --delay 40 "$(e2e_winpath "$second")"
e2e_shot open_folder_chooser >/dev/null
e2e_key Return
e2e_wait_gone "$chooser" 30 || e2e_fail "the chooser did not close"
# As a user does, the word is typed once the second folder's text is on screen: keys pressed
# while the load runs are not taken. Its 20 lines fill more rows than the first folder's 5.
shown=0
loaded() {
  shown=$(e2e_text_lines "$(e2e_shot open_folder_loaded)" $(e2e_text_area))
  [ "$shown" -ge 18 ]
}
first=$(e2e_text_lines "$e2e_out/open_folder_menu.png" $(e2e_text_area))
e2e_until 60 loaded || e2e_fail "the second folder's text is not on screen ($shown text lines)"
echo "text lines of the first folder: $first, of the second: $shown"
e2e_wait_still
e2e_focus "$id"
xdotool type --delay 120 walrus
e2e_wait_window walrus 30 >/dev/null || e2e_fail "the frame title is not the typed word"
# The filtered view lists the two files that hold the word, under their names, where the first
# folder holds it nowhere.
filtered() {
  after=$(e2e_text_lines "$(e2e_shot open_folder)" $(e2e_text_area))
  [ "$after" -ge 4 ] && [ "$after" -le 10 ]
}
e2e_until 20 filtered
echo "text lines in the filtered view: $after"
[ "$after" -ge 4 ] && [ "$after" -le 10 ] || e2e_fail "$after text lines in the filtered view"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
