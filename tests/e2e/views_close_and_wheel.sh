#!/usr/bin/env bash
# An isolated view asks before the program ends (appexitask): N keeps it, Y ends it with 0. In
# the frame, a wheel notch down over the view moves the text five lines.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/views
export BVIEW_CONFIG=appexitask:yes

# Answers the exit question with the key $1; without a window manager the new box does not
# always take the first key, so it is asked again until the box is gone.
answer_exit_question() {
  local box i j
  box=$(e2e_wait_window "Please confirm:" 20) || return 1
  sleep 1
  for i in 1 2 3 4 5; do
    e2e_focus "$box"
    e2e_key "$1"
    for j in $(seq 15); do
      xdotool search --name "^Please confirm:\$" >/dev/null || return 0
      sleep 0.2
    done
  done
  return 1
}

e2e_start -iso "$fixture"
id=$(e2e_wait_window "bview" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no view window"; }
sleep 1
e2e_focus "$id"
e2e_key alt+F4
answer_exit_question n || e2e_fail "no exit question, or N did not answer it"
e2e_shot views_exit_declined >/dev/null
echo "view title after N: $(xdotool getwindowname "$id" 2>/dev/null)"
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the program ended after N"
xdotool getwindowname "$id" >/dev/null 2>&1 || e2e_fail "the view is gone after N"
e2e_focus "$id"
e2e_key alt+F4
answer_exit_question y || e2e_fail "no exit question the second time, or Y did not answer it"
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc after Y"

unset BVIEW_CONFIG
e2e_start "$fixture"
e2e_wait_window "Brelvin View" 60 >/dev/null || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
sleep 2
# The frame's window as it stands once the start-up is over.
id=$(e2e_wait_window "Brelvin View" 10) || e2e_fail "the frame window went away"
geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || e2e_fail "no frame geometry"
eval "$geometry"
before=$(e2e_shot views_wheel_before)
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 5
sleep 1
after=$(e2e_shot views_wheel_after)
# The text moved up by some rows of pixels; those rows of the first picture hold 5 text lines.
# Only the text side: the frame, the scroll bar and the buttons do not move with the text.
moved=$(python3 - "$before" "$after" "$((X + 7))" "$((Y + 60))" "$((WIDTH / 2 - 7))" "$((HEIGHT - 160))" <<'PY'
import subprocess, sys
before, after, x, y, w, h = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
def rows(path):
    raw = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-colorspace", "Gray", "-threshold", "50%", "-depth", "8", "gray:-"],
                         capture_output=True, check=True).stdout
    return [raw[i * w:(i + 1) * w] for i in range(h)]
b, a = rows(before), rows(after)
ink = [any(v == 0 for v in r) for r in b]
best = None
for d in range(1, h // 2):
    diff = sum(a[i] != b[i + d] for i in range(h - d))
    if best is None or diff < best[1]:
        best = (d, diff)
d = best[0]
if best[1] > (h - d) // 20:
    print(0); sys.exit()
starts = [i for i in range(1, h) if ink[i] and not ink[i - 1]]
gaps = sorted(s2 - s1 for s1, s2 in zip(starts, starts[1:]))
line = gaps[len(gaps) // 2] if gaps else 0
print(round(d / line) if line else 0)
PY
)
echo "lines moved by one notch: $moved"
[ "$moved" = 5 ] || e2e_fail "one notch moved $moved lines, not 5"
e2e_focus "$id"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
