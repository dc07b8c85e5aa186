#!/usr/bin/env bash
# ./bview on a folder with a word searched, at a large and a small window size: the buttons lie
# where the bars leave room, each with its pictogram. The window's pictures go to
# build/e2e/buttons_WIDTHxHEIGHT.png, and the first row and the bottom bar of the first one, every
# button found by its face colour and labelled, to build/e2e/buttons_labelled.png;
# BVIEW_README_SHOT=1 copies that one to docs/buttons.png, the README's picture, and
# BVIEW_SHOT_SIZES gives other sizes (a size beyond the display is cut to it).
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/paint
sizes=${BVIEW_SHOT_SIZES:-"1400x1000 700x500"}

first=1
for size in $sizes; do
  e2e_start -area "0:0:${size%x*}:${size#*x}" "$fixture"
  id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # The open button (top row) tells that the first paint with the loaded text is done.
  e2e_until 60 e2e_shows_colour "#C9E1F2" 100 || e2e_fail "$size: no open button drawn"
  e2e_focus "$id"
  e2e_key c o u n t
  # The result focus button comes with the hits.
  e2e_until 30 e2e_shows_colour "#F4DFB6" 100 || e2e_fail "$size: no hits for the typed word"
  # The pointer away from the view: no tooltip, no word under the mouse.
  xdotool mousemove 0 0
  shot=$(e2e_shot "buttons_$size")
  convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
  echo "$size: window ${WIDTH}x${HEIGHT}, $shot"
  if [ "$first" = 1 ]; then
    labelled=$e2e_out/buttons_labelled.png
    python3 "$e2e_top/tests/e2e/label_buttons.py" "$shot" \
      "$e2e_top/src/resources/images/sprites.txt" "$labelled" || e2e_fail "$size: buttons not found"
    if [ -n "${BVIEW_README_SHOT:-}" ]; then
      mkdir -p "$e2e_top/docs"
      cp "$labelled" "$e2e_top/docs/buttons.png"
    fi
  fi
  first=0
  e2e_key alt+F4
  e2e_wait_exit 30
  [ "$e2e_rc" = 0 ] || e2e_fail "$size: exit code $e2e_rc"
done
