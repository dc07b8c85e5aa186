#!/usr/bin/env bash
# ./bview takes a configuration path with a blank whole, as a user types it in quotes, and hands
# a relative folder behind it over as a Windows path: the folder loads with the settings of that
# file (here a file filter for the start folder, so only b.b is loaded). A -conf value that
# already is a Windows path goes over as it is.
. "$(dirname "$0")/lib.sh"
mkdir -p "$e2e_tmp/tree" "$e2e_tmp/my conf"
for i in $(seq 1 30); do echo "text line $i"; done >"$e2e_tmp/tree/a.txt"
for i in $(seq 1 30); do echo "bee line $i"; done >"$e2e_tmp/tree/b.b"
conf="$e2e_tmp/my conf/bview-config.txt"
printf 'config-version 156\nlinux default\nstartuploadfilter yes\nusefilemask yes\nfilemask .b\n' >"$conf"
want="$(e2e_winpath "$e2e_tmp/tree")\\b.b"

# The first file name line on screen, copied with CONTROL+SHIFT+click row after row.
first_name() {
  local last= copied= k
  read -r ax ay aw ah <<<"$(e2e_text_area)"
  shot=$(e2e_shot "conf_with_blank_$1")
  mapfile -t bands < <(python3 "$(dirname "$0")/screen_rows.py" bands "$shot" "$ax" "$((ay - 40))" 300 "$ah")
  [ ${#bands[@]} -gt 6 ] || e2e_fail "no text rows on screen ($1)"
  # The rows of text lines lie one line height apart; the first rows of ink may run together.
  read -r t3 _ <<<"${bands[4]}"
  read -r t4 _ <<<"${bands[5]}"
  lh=$((t4 - t3))
  read -r t1 _ <<<"${bands[1]}"
  new_copy() {
    copied=$(e2e_clip)
    [ -n "$copied" ] && [ "$copied" != "$last" ]
  }
  for ((k = 0; k < 6; k++)); do
    xdotool mousemove --sync $((ax + 20)) $((ay - 40 + t1 + lh / 2 + k * lh))
    xdotool keydown ctrl keydown shift click 1 keyup shift keyup ctrl
    e2e_until 5 new_copy
    last=$copied
    [[ $copied == Z:* ]] && break
  done
  name=$copied
}

run() {   # $1 the name of the run, then the arguments of ./bview
  local what=$1
  shift
  xdotool mousemove 0 0 2>/dev/null
  (cd "$e2e_tmp" && exec "$e2e_top/bview" "$@") >"$e2e_tmp/out.log" 2>&1 {e2e_lock_fd}>&- &
  e2e_pid=$!
  id=$(e2e_wait_window "Brelvin View" 60) || e2e_fail "no frame window ($what)"
  e2e_settle "$id"
  e2e_focus "$id"
  first_name "$what"
  [ "$name" = "$want" ] || e2e_fail "$what: the first file reads \"$name\", not $want"
  e2e_key alt+F4
  e2e_wait_exit 30
  [ "$e2e_rc" = 0 ] || e2e_fail "$what: exit code $e2e_rc"
}

run linux-path -conf "$conf" tree
run windows-path -conf "$(e2e_winpath "$conf")" tree
