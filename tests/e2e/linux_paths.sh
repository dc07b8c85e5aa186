#!/usr/bin/env bash
# ./bview takes Linux paths where the program wants paths: the value of -dir and -conf and an
# absolute path in any place go over as Wine's paths, so the loaded names read as one Windows
# path; a mask stays a mask.
. "$(dirname "$0")/lib.sh"
folder=$e2e_tmp/linux/docs
mkdir -p "$folder/a"
for i in $(seq 1 30); do echo "text line $i"; done >"$folder/a/b.txt"
echo "not a text" >"$folder/a/d.dat"
conf=$e2e_tmp/linux/bview-config.txt
printf 'config-version 156\nlinux default\n' >"$conf"

last=
xdotool mousemove 0 0 2>/dev/null
# Started as a user starts it, with Linux paths and no help from the harness.
"$e2e_top/bview" -conf "$conf" -dir "$folder" -file .txt >"$e2e_tmp/out.log" 2>&1 {e2e_lock_fd}>&- &
e2e_pid=$!
id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
e2e_settle "$id"
e2e_focus "$id"
# CONTROL+SHIFT+click on a line copies it: the rows from the top, until the file's name line,
# which holds the name as the program knows it.
read -r ax ay aw ah <<<"$(e2e_text_area)"
want="Z:$(sed 's|/|\\|g' <<<"$(realpath "$folder")")\\a\\b.txt"
shot=$(e2e_shot linux_paths)
mapfile -t bands < <(python3 "$(dirname "$0")/screen_rows.py" bands "$shot" "$ax" "$((ay - 40))" 300 "$ah")
[ ${#bands[@]} -gt 6 ] || e2e_fail "no text rows on screen"
# The rows of text lines lie one line height apart; the first rows of ink may run together.
read -r t3 _ <<<"${bands[4]}"
read -r t4 _ <<<"${bands[5]}"
lh=$((t4 - t3))
read -r top _ <<<"${bands[1]}"
copied=
# Whether the clipboard holds a line other than the one copied before; sets copied.
new_copy() {
  copied=$(e2e_clip)
  [ -n "$copied" ] && [ "$copied" != "$last" ]
}
for ((k = 0; k < 6; k++)); do
  xdotool mousemove --sync $((ax + 20)) $((ay - 40 + top + lh / 2 + k * lh))
  xdotool keydown ctrl keydown shift click 1 keyup shift keyup ctrl
  # A row that copies nothing new leaves the clipboard as it was: on to the next row.
  e2e_until 5 new_copy
  last=$copied
  [[ $copied == *b.txt ]] && break
done
e2e_shot linux_paths_copied >/dev/null
[ "$copied" = "$want" ] || e2e_fail "the name reads \"$copied\", not $want"
e2e_key alt+F4
e2e_wait_exit 30
[ "$e2e_rc" = 0 ] || e2e_fail "exit code $e2e_rc"
