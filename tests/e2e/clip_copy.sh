#!/usr/bin/env bash
# CONTROL+C copies the lines on screen: Windows programs get the fixture's lines, each ending in
# CR LF, and X programs get the same lines.
. "$(dirname "$0")/lib.sh"
fixture=$e2e_top/tests/fixtures/view
e2e_open_frame "$fixture"
e2e_key ctrl+c
e2e_wait_clip "delta in the second file" 20
clip=$e2e_tmp/clip.bin
e2e_clip >"$clip"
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
