#!/usr/bin/env bash
# ./bview on a folder of two files: the screenshot shows the active view's frame, the
# assistance bar, the window buttons and the bottom bar, each in the colours of its sprites.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/paint
e2e_start "$fixture"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
e2e_settle "$id"

parts=("inner frame ring" "#3F72D8" 3000
       "assistance bar" "#FAFAFF" 3000
       "close button" "#E1E4E8" 40
       "help button" "#DFD2F2" 100
       "case button" "#CAEAC4" 100)
# Whether every part shows; with $1 = report, says how much of each.
all_shown() {
  local i n ok=0
  shot=$(e2e_shot chrome_screenshot)
  for ((i = 0; i < ${#parts[@]}; i += 3)); do
    n=$(e2e_colour_count "$shot" "${parts[i + 1]}")
    [ "${1:-}" = report ] && echo "${parts[i]}: $n pixels of ${parts[i + 1]}"
    [ "$n" -ge "${parts[i + 2]}" ] || { ok=1; [ "${1:-}" = report ] && echo "no ${parts[i]} in the screenshot"; }
  done
  return $ok
}
e2e_until 20 all_shown
all_shown report || e2e_fail "the screenshot lacks a part"
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
