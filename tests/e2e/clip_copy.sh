#!/usr/bin/env bash
# CONTROL+C copies the lines on screen: Windows programs get the fixture's lines, each ending in
# CR LF, and X programs get the same lines.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/view
e2e_start "$fixture"
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
sleep 2
e2e_focus "$id"
e2e_key ctrl+c
# Wine hands the new clipboard to X a moment after the copy.
clip=$e2e_tmp/clip.bin
for _ in $(seq 40); do
  e2e_clip >"$clip"
  grep -q "delta in the second file" "$clip" && break
  sleep 0.25
done
od -c "$clip" | head -n 20
for line in "alpha line one" "gamma line three" "delta in the second file" epsilon; do
  grep -q -x "$line" "$clip" || e2e_fail "\"$line\" is not on the clipboard"
done
e2e_win_clip >"$e2e_tmp/win.bin" || e2e_fail "the clipboard holds no plain text"
python3 - "$e2e_tmp/win.bin" "$clip" <<'PY' || e2e_fail "the copied lines do not end in CR LF"
import sys
data = open(sys.argv[1], 'rb').read()
assert data.endswith(b'\r\n'), data[-20:]
assert data.count(b'\n') == data.count(b'\r\n'), data
assert data.replace(b'\r\n', b'\n') == open(sys.argv[2], 'rb').read(), data
PY
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
