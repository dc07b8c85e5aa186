#!/usr/bin/env bash
# ./bview on a folder: a click on the setup button in the top row opens the Setup dialog, and
# ESCAPE closes it again without ending the program.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/paint
e2e_start "$fixture"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
eval "$(xdotool getwindowgeometry --shell "$id")"

# The setup button is drawn in its sprite's own colour: wait for it, then take its middle.
setup="#56F23C"
box=
for _ in $(seq 60); do
  shot=$(e2e_shot setup_button)
  box=$(convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black +opaque "$setup" \
    -fill white -opaque "$setup" -trim -format '%w %h %X %Y' info: 2>/dev/null)
  read -r bw bh bx by <<<"$box"
  [ -n "${by:-}" ] && [ "$bw" -ge 20 ] && [ "$bw" -lt 60 ] && break
  box=
  sleep 0.5
done
[ -n "$box" ] || e2e_fail "no setup button in the screenshot"
cx=$((X + ${bx#+} + bw / 2))
cy=$((Y + ${by#+} + bh / 2))
echo "setup button at $cx,$cy"
e2e_click "$cx" "$cy"
dialog=$(e2e_wait_window "Brelvin View Options Setup" 30) || e2e_fail "no Setup dialog after the click"
e2e_focus "$dialog"
e2e_key Escape
for _ in $(seq 50); do
  xdotool search --name "^Brelvin View Options Setup\$" >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --name "^Brelvin View Options Setup\$" >/dev/null 2>&1 && e2e_fail "the dialog stayed"
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the program ended with the dialog"
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
