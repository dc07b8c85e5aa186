#!/usr/bin/env bash
# An isolated view asks before the program ends (appexitask): N keeps it, Y ends it with 0. In
# the frame, a wheel notch down over the view moves the text five lines.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/views
export BVIEW_CONFIG=appexitask:yes

e2e_start -iso "$fixture"
id=$(e2e_wait_window "bview" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no view window"; }
e2e_settle "$id"
e2e_focus "$id"
e2e_key alt+F4
e2e_answer_box "Please confirm:" n 30 || e2e_fail "no exit question, or N did not answer it"
e2e_shot views_exit_declined >/dev/null
echo "view title after N: $(xdotool getwindowname "$id" 2>/dev/null)"
e2e_focus "$id" || e2e_fail "the view is gone after N"
e2e_running || e2e_fail "the program ended after N"
e2e_key alt+F4
e2e_answer_box "Please confirm:" y 30 || e2e_fail "no exit question the second time, or Y did not answer it"
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc after Y"

unset BVIEW_CONFIG
e2e_open_frame "$fixture"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
e2e_wait_still
before=$(e2e_shot views_wheel_before)
xdotool click 5
e2e_wait_moved "$(e2e_text_sum "$before")" || e2e_fail "a wheel notch did not move the text"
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
