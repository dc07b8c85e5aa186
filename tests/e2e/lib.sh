# The end-to-end harness: runs ./bview on make test's X display and Wine prefix and drives it
# with xdotool like a user. Source it from a test script; every test runs alone (RUN_SERIAL).
set -uo pipefail

e2e_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
e2e_out=$e2e_top/build/e2e
mkdir -p "$e2e_out"
e2e_tmp=$(mktemp -d)
e2e_pid=
export BVIEW_WINEPREFIX=${BVIEW_WINEPREFIX:-${WINEPREFIX:?make test sets the Wine prefix}}
: "${DISPLAY:?make test sets the X display}"

e2e_cleanup() {
  if [ -n "$e2e_pid" ] && kill -0 "$e2e_pid" 2>/dev/null; then
    # Only what this test started: the launcher and the program below it.
    pkill -TERM -P "$e2e_pid" 2>/dev/null
    kill "$e2e_pid" 2>/dev/null
    wait "$e2e_pid" 2>/dev/null
  fi
  rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

# The Windows form of a Linux path.
e2e_winpath() { echo "Z:$(realpath -m "$1" | sed 's|/|\\|g')"; }

# Starts ./bview with -conf of a fresh temporary file and the given arguments (Linux paths are
# turned into Z:\ paths) in the background.
e2e_start() {
  local conf=$e2e_tmp/bview-config.txt
  # The line that linux mode rewrites, as in a file made from the built-in text.
  printf 'config-version 156\nlinux default\n' >"$conf"
  local args=(-conf "$(e2e_winpath "$conf")") a
  for a in "$@"; do
    if [ -e "$a" ]; then args+=("$(e2e_winpath "$a")"); else args+=("$a"); fi
  done
  # The pointer where the last test left it would rest over the new window, and a mouse move
  # over the text puts the file's name into the frame's title.
  xdotool mousemove 0 0 2>/dev/null
  "$e2e_top/bview" "${args[@]}" >"$e2e_tmp/out.log" 2>&1 &
  e2e_pid=$!
}

# Starts ./bview as e2e_start does and waits for its frame: sets id to the frame's window and X,
# Y, WIDTH, HEIGHT to its geometry, and gives it the keys.
e2e_open_frame() {
  e2e_start "$@"
  id=$(e2e_wait_window "Brelvin View" 60) || { cat "$e2e_tmp/out.log"; e2e_fail "no frame window"; }
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$id")"
  e2e_focus "$id"
}

# Waits up to $2 seconds (default 60) for a window named exactly $1; prints its id.
e2e_wait_window() {
  local name=$1 limit=${2:-60} id i
  for ((i = 0; i < limit * 5; i++)); do
    id=$(xdotool search --name "^${name}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$e2e_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

e2e_focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.3; }

# Keys to the focused window, as xdotool names them.
e2e_key() { xdotool key --delay 80 "$@"; }

e2e_click() { xdotool mousemove --sync "$1" "$2" click 1; }

# A screenshot of the whole display into build/e2e/$1.png; prints its path.
e2e_shot() {
  local file=$e2e_out/$1.png
  import -window root "$file" 2>/dev/null
  echo "$file"
}

# Pixels of exactly one colour (#RRGGBB) in a screenshot's part WIDTHxHEIGHT+X+Y (as xdotool's
# getwindowgeometry --shell sets them).
e2e_colour_count() {   # $1 screenshot, $2 colour
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black +opaque "$2" \
    -fill white -opaque "$2" -colorspace Gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The clipboard text up to its first NUL (Wine exports the whole block), as X programs see it:
# Wine turns CR LF into LF on the way.
e2e_clip() {
  xclip -o -selection clipboard 2>/dev/null |
    python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().split(b"\0")[0])'
}

# The clipboard's plain text byte for byte, as Windows programs see it.
e2e_win_clip() {
  WINEPREFIX=$BVIEW_WINEPREFIX wine "$e2e_top/build/i686/e2e_clip_read.exe" 2>/dev/null
}

# Answers a message box captioned $1 with the key $2.
e2e_answer_box() {
  local id
  id=$(e2e_wait_window "$1" "${3:-60}") || return 1
  e2e_focus "$id"
  e2e_key "$2"
}

# Waits up to $1 seconds (default 30) for the program to end; its exit code goes into e2e_rc
# ("timeout" when it did not end). Not in a subshell: only this shell can wait for it.
e2e_wait_exit() {
  local limit=${1:-30} i
  e2e_rc=timeout
  for ((i = 0; i < limit * 5; i++)); do
    kill -0 "$e2e_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$e2e_pid" 2>/dev/null && return 1
  wait "$e2e_pid"
  e2e_rc=$?
  e2e_pid=
}

# The text side of the frame window WIDTHxHEIGHT+X+Y in a screenshot, for e2e_text_lines: the
# left half inside the view's frame, below the menu bar and the assistance bar's icons and above
# the frame's lower edge; the frame, the scroll bar and the buttons hold no text.
e2e_text_area() { echo "$((X + 7)) $((Y + 60)) $((WIDTH / 2 - 7)) $((HEIGHT - 68))"; }
# The text area of a screenshot of the window at X, Y (WIDTH x HEIGHT, as xdotool's
# getwindowgeometry --shell sets them) as a checksum, to tell whether the text moved.
e2e_text_sum() {
  convert "$1" -crop "$((WIDTH - 40))x$((HEIGHT - 120))+$((X + 20))+$((Y + 60))" +repage \
    -colorspace Gray -threshold 50% gray:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# The number of text lines in a region (x y width height) of a screenshot: runs of pixel rows
# that hold dark ink, separated by rows without any.
e2e_text_lines() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -threshold 50% -negate \
    -scale "1x${5}!" -threshold 0 -depth 8 gray:- 2>/dev/null |
    python3 -c '
import sys
rows = sys.stdin.buffer.read()
runs, inside = 0, False
for v in rows:
    if v and not inside: runs += 1
    inside = bool(v)
print(runs)'
}
