#!/usr/bin/env bash
# ./bview on a folder: the mouse resting on the case button brings up its tooltip, a pale
# yellow box that was not there before the mouse came.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/paint
e2e_open_frame "$fixture"
xdotool mousemove --sync $((X + WIDTH / 3)) $((Y + HEIGHT / 3))
e2e_wait_still
before=$(e2e_shot tooltip_before)
tip="#FFFFA0"
[ "$(e2e_colour_count "$before" "$tip")" -lt 200 ] || e2e_fail "a tooltip before the mouse came"

# The case button is drawn in its own colour; its middle is where the mouse goes.
box=$(convert "$before" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black +opaque "#CAEAC4" \
  -fill white -opaque "#CAEAC4" -trim -format '%w %h %X %Y' info:)
read -r bw bh bx by <<<"$box"
[ -n "$by" ] && [ "$bw" -lt 80 ] || e2e_fail "no case button in the screenshot ($box)"
cx=$((X + ${bx#+} + bw / 2))
cy=$((Y + ${by#+} + bh / 2))
xdotool mousemove --sync "$cx" "$cy"
xdotool mousemove --sync $((cx + 1)) "$cy"
shown() { n=$(e2e_colour_count "$(e2e_shot tooltip_case)" "$tip"); [ "$n" -ge 200 ]; }
e2e_until 20 shown || e2e_fail "no tooltip over the case button ($n pixels of $tip)"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
