#!/usr/bin/env bash
# The event log fades by itself: its lines at the lower right are gone 20 s after the start
# without any input. The bottom lines follow a resize at once: right after the window is made
# 500x400 (and large again) they look as they do once a key has composed them anew.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/logged
mkdir -p "$folder"
for i in $(seq 1 60); do echo "short line $i"; done >"$folder/short.txt"
# Pixels that are not white in the event log's corner of the frame: right of the short lines,
# left of the scroll bar, above the mask lines.
log_ink() {
  convert "$1" -crop "300x$((HEIGHT / 3))+$((X + WIDTH - 360))+$((Y + HEIGHT * 2 / 3 - 80))" +repage \
    -colorspace Gray -threshold 97% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The two mask lines at the bottom of the frame, as a checksum.
bottom_sum() {
  convert "$1" -crop "${WIDTH}x60+${X}+$((Y + HEIGHT - 66))" +repage -colorspace Gray \
    -threshold 50% gray:- 2>/dev/null | md5sum | cut -d' ' -f1
}
# Once the screen has come to rest: the bottom lines' checksum, and their picture in
# build/e2e/$1.png.
steady_bottom() {
  e2e_wait_still || return 1
  bottom_sum "$(e2e_shot "$1")"
}
log_gone() {
  ink=$(log_ink "$(e2e_shot log_fading)")
  [ "$ink" -eq 0 ]
}
# Whether the window is $1 x $2 pixels now; sets X, Y, WIDTH and HEIGHT.
sized() {
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}

BVIEW_CONFIG=assist:yes e2e_start "$folder"
id=$(e2e_wait_window "Brelvin View" 60) || e2e_fail "no frame window"
# The start as a user sees it: the frame is there. Before it, ./bview checks the build and Wine
# starts, which on a busy machine takes seconds of its own.
started=$(date +%s)
e2e_settle "$id"
e2e_focus "$id" || e2e_fail "the frame does not take the keys"
ink=$(log_ink "$(e2e_shot log_start)")
echo "event log ink at the start: $ink"
[ "$ink" -gt 20 ] || e2e_fail "no event log lines after the start"
e2e_until $((started + 20 - $(date +%s))) log_gone ||
  e2e_fail "the event log still shows $ink pixels 20 s after the start"

for size in "500 400" "1200 800"; do
  set -- $size
  xdotool windowsize --sync "$id" "$1" "$2" 2>/dev/null || xdotool windowsize "$id" "$1" "$2"
  e2e_until 10 sized "$1" "$2" || e2e_fail "the window did not become $1x$2"
  resized=$(steady_bottom "resize_$1") || e2e_fail "the screen does not stand still at $1x$2"
  # TAB moves the mask cursor to the path line and back: both mask lines composed anew.
  e2e_key Tab Tab
  keyed=$(steady_bottom "resize_$1_keyed") || e2e_fail "the screen does not stand still"
  [ "$resized" = "$keyed" ] ||
    e2e_fail "at $1x$2 the bottom lines changed once a key was pressed (build/e2e/resize_$1*.png)"
done

e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
