#!/usr/bin/env bash
# ./bview on a folder of two files: the screenshot shows the active view's frame, the
# assistance bar, the window buttons and the bottom bar, each in the colours of its sprites.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/paint
e2e_start "$fixture"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
sleep 2
shot=$(e2e_shot chrome_screenshot)
eval "$(xdotool getwindowgeometry --shell "$id")"

check() {   # $1 what, $2 colour, $3 least pixel count
  local n
  n=$(e2e_colour_count "$shot" "$2")
  echo "$1: $n pixels of $2"
  [ "$n" -ge "$3" ] || e2e_fail "no $1 in the screenshot"
}
check "inner frame ring" "#3F72D8" 3000
check "assistance bar" "#FAFAFF" 3000
check "close button" "#62D080" 40
check "help button" "#D0536F" 100
check "case button" "#9334D0" 100
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
