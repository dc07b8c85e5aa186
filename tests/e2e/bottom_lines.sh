#!/usr/bin/env bash
# The bottom lines at small sizes, with a search shown: made 600x400 and then 500x350, the frame
# shows the find mask whole (its closing "<", drawn in the mask cursor's colour, stands below the
# line that parts the text from the two bottom lines). The pictures stay in build/e2e/ as
# bottom_lines_600x400.png and bottom_lines_500x350.png.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/rows
mkdir -p "$folder"
for f in a b c; do
  for i in $(seq 1 120); do
    echo "row $i of file $f with some more text, so that it runs to the right edge and beyond it"
  done >"$folder/$f.txt"
done

# Whether the window is $1 x $2 pixels now; sets X, Y, WIDTH and HEIGHT.
sized() {
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}
# Pixels of the mask cursor's text colour (#AA0000) below the separator line (#CACAFF) of the
# frame in the screenshot $1: the find mask's closing "<" where the whole mask is drawn.
mask_end_ink() {
  local frame=$e2e_tmp/frame.png separator
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$frame"
  separator=$(convert "$frame" -fill black +opaque '#CACAFF' -fill white -opaque '#CACAFF' -trim \
    -format '%Y' info: 2>/dev/null)
  separator=${separator#+}
  if [ -z "$separator" ] || [ "$separator" -ge "$HEIGHT" ]; then
    echo 0
    return
  fi
  convert "$frame" -crop "${WIDTH}x$((HEIGHT - separator))+0+${separator}" +repage \
    -fill black +opaque '#AA0000' -fill white -opaque '#AA0000' -colorspace Gray \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

e2e_open_frame "$folder"
xdotool type --delay 150 "row 1"
# The search has run once its hits' paper shows.
e2e_until 30 e2e_shows_colour '#FFFFA0' 200 || e2e_fail "the search for \"row 1\" shows no hits"

for size in "600 400" "500 350"; do
  set -- $size
  xdotool windowsize --sync "$id" "$1" "$2" 2>/dev/null || xdotool windowsize "$id" "$1" "$2"
  e2e_until 10 sized "$1" "$2" || e2e_fail "the window did not become $1x$2"
  e2e_wait_still || e2e_fail "the screen does not stand still at $1x$2"
  shot=$(e2e_shot "bottom_lines_${1}x$2")
  ink=$(mask_end_ink "$shot")
  echo "at $1x$2: $ink pixels of the find mask's end ($shot)"
  [ "$ink" -ge 4 ] || e2e_fail "at $1x$2 the find mask is not shown whole ($shot)"
done

e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
