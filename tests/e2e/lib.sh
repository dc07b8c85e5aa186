# The end-to-end harness: runs ./bview and drives it with xdotool like a user, and waits for what
# a user waits for: a window that is mapped, the focus that has arrived, a title, a picture that
# has changed and come to rest. Source it from a test script.
#
# Under make test every script runs on an X display and in a Wine prefix of its own: CTest hands
# it one of the slots that tools/run-tests.sh prepared (the resource "e2e"), so that scripts run
# side by side. Run by hand, a script takes DISPLAY and WINEPREFIX as given, and scripts on the
# same display take turns.
set -uo pipefail

e2e_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
e2e_out=$e2e_top/build/e2e
mkdir -p "$e2e_out"
e2e_tmp=$(mktemp -d)
e2e_pid=
e2e_focused=

# Ends the test as failed: says why, and leaves the screen as it was then and the program's own
# output for whoever looks into it.
e2e_fail() {
  echo "FAIL: $*" >&2
  local shot=$e2e_out/failed-$(basename "$0" .sh).png
  import -window root "$shot" 2>/dev/null && echo "the screen then: $shot" >&2
  if [ -s "$e2e_tmp/out.log" ]; then
    echo "the program's output:" >&2
    tail -n 40 "$e2e_tmp/out.log" >&2
  fi
  exit 1
}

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

if [ -n "${CTEST_RESOURCE_GROUP_0_E2E:-}" ]; then
  # "id:N,slots:1"
  e2e_slot=${CTEST_RESOURCE_GROUP_0_E2E#id:}
  e2e_slot=${e2e_slot%%,*}
  e2e_slot_dir=$e2e_top/build/e2e-slots/$e2e_slot
  [ -s "$e2e_slot_dir/display" ] || e2e_fail "slot $e2e_slot has no display (tools/run-tests.sh prepares it)"
  DISPLAY=$(cat "$e2e_slot_dir/display")
  export DISPLAY
  export WINEPREFIX=$e2e_slot_dir/prefix
  export BVIEW_WINEPREFIX=$WINEPREFIX
  # CTest gives the slot to one script at a time.
  exec {e2e_lock_fd}>"$e2e_slot_dir/lock"
else
  export BVIEW_WINEPREFIX=${BVIEW_WINEPREFIX:-${WINEPREFIX:?make test sets the Wine prefix}}
  : "${DISPLAY:?make test sets the X display}"
  # One script at a time on a display: the pointer, the focus and the clipboard are the
  # display's. The programs started here do not inherit the lock ({e2e_lock_fd}>&-).
  exec {e2e_lock_fd}>"$e2e_top/build/.e2e-display-${DISPLAY//[^A-Za-z0-9]/_}.lock"
  flock -w 900 "$e2e_lock_fd" || e2e_fail "the display $DISPLAY stayed busy"
fi

# The Windows form of a Linux path.
e2e_winpath() { echo "Z:$(realpath -m "$1" | sed 's|/|\\|g')"; }

# Runs the command $2... until it succeeds, for at most $1 seconds; fails when it never did.
e2e_until() {
  local e2e_until_end=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    [ $SECONDS -lt $e2e_until_end ] || return 1
    sleep 0.2
  done
}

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
  e2e_focused=
  "$e2e_top/bview" "${args[@]}" >"$e2e_tmp/out.log" 2>&1 {e2e_lock_fd}>&- &
  e2e_pid=$!
}

# Whether the program that e2e_start started still runs.
e2e_running() { [ -n "$e2e_pid" ] && kill -0 "$e2e_pid" 2>/dev/null; }

# Whether the window $1 is mapped and can be seen.
e2e_visible() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The first mapped window named exactly $1.
e2e_find_window() {
  xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | head -n 1
}

# Waits up to $2 seconds (default 60) for a mapped window named exactly $1; prints its id. Fails
# at once when the program has ended.
e2e_wait_window() {
  local name=$1 limit=${2:-60} id end
  end=$((SECONDS + limit))
  while :; do
    id=$(e2e_find_window "$name")
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    e2e_running || [ -z "$e2e_pid" ] || return 1
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# Waits up to $2 seconds (default 30) until the window $1 is no longer to be seen.
e2e_wait_gone() {
  local id=$1
  e2e_until "${2:-30}" eval '! e2e_visible "$id"'
}

# Waits up to $3 seconds (default 30) until the window $1 is named exactly $2.
e2e_wait_title() {
  local id=$1 title=$2
  e2e_until "${3:-30}" eval '[ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ]'
}

# Gives the window $1 the keys: waits until it is mapped, sets the focus and checks that it
# arrived, again and again, for at most $2 seconds (default 20).
e2e_focus() {
  local id=$1 end i
  end=$((SECONDS + ${2:-20}))
  while :; do
    if e2e_visible "$id"; then
      xdotool windowfocus "$id" 2>/dev/null
      for i in 1 2 3 4 5; do
        if [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$id" ]; then
          e2e_focused=$id
          return 0
        fi
        sleep 0.1
      done
    fi
    if [ $SECONDS -ge $end ]; then
      echo "e2e: window $id did not take the focus" >&2
      return 1
    fi
    sleep 0.2
  done
}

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

# Whether the window at X, Y (WIDTH x HEIGHT) shows at least $2 pixels of the colour $1 (#RRGGBB)
# now; sets e2e_colour_n to their number.
e2e_shows_colour() {
  local shot=$e2e_out/.colour-$$.png
  import -window root "$shot" 2>/dev/null
  e2e_colour_n=$(e2e_colour_count "$shot" "$1")
  rm -f "$shot"
  [ "${e2e_colour_n:-0}" -ge "$2" ]
}

# Whether the window at X, Y (WIDTH x HEIGHT) shows, within its top $2 rows (default all), a
# button drawn in its sprite's own colour $1 (#RRGGBB): the colour's pixels fill a box 20 to 59
# pixels wide. Sets e2e_button_x and e2e_button_y to the box's middle and e2e_button_bottom to the
# row below it, on the screen.
e2e_button() {
  local shot=$e2e_out/.button-$$.png bw= bh= bx= by=
  import -window root "$shot" 2>/dev/null
  read -r bw bh bx by <<<"$(convert "$shot" -crop "${WIDTH}x${2:-$HEIGHT}+${X}+${Y}" +repage \
    -fill black +opaque "$1" -fill white -opaque "$1" -trim -format '%w %h %X %Y' info: 2>/dev/null)"
  rm -f "$shot"
  [ -n "$by" ] && [ "$bw" -ge 20 ] && [ "$bw" -lt 60 ] || return 1
  e2e_button_x=$((X + ${bx#+} + bw / 2))
  e2e_button_y=$((Y + ${by#+} + bh / 2))
  e2e_button_bottom=$((Y + ${by#+} + bh))
}

# Presses the key $2 and waits for the command $3... to succeed; while it does not, presses the
# key again, every 2 s, for at most $1 seconds in all. For a key whose effect hangs on something
# the program gets a moment later and that a press before it misses: the X clipboard that Wine
# takes over when it is read, a window that is still loading its text.
e2e_key_until() {
  local end=$((SECONDS + $1)) key=$2
  shift 2
  while :; do
    e2e_key "$key"
    e2e_until 2 "$@" && return 0
    [ $SECONDS -lt $end ] || return 1
  done
}

# The clipboard text up to its first NUL (Wine exports the whole block), as X programs see it:
# Wine turns CR LF into LF on the way.
e2e_clip() {
  xclip -o -selection clipboard 2>/dev/null |
    python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().split(b"\0")[0])'
}

# Waits up to $2 seconds (default 20) until the clipboard, as e2e_clip gives it, holds the line
# $1: Wine hands a new clipboard to X a moment after the copy.
e2e_wait_clip() {
  local line=$1
  e2e_until "${2:-20}" eval 'e2e_clip | grep -q -x -F -- "$line"'
}

# The clipboard's plain text byte for byte, as Windows programs see it.
e2e_win_clip() {
  WINEPREFIX=$BVIEW_WINEPREFIX wine "$e2e_top/build/i686/e2e_clip_read.exe" 2>/dev/null \
    {e2e_lock_fd}>&-
}

# Answers a message box captioned $1 with the key $2, waiting up to $3 seconds (default 60) for
# the box. A key that the box did not take is pressed again while the box is still there, so
# that a key lost on a busy machine does not leave the program waiting.
e2e_answer_box() {
  local id i
  id=$(e2e_wait_window "$1" "${3:-60}") || return 1
  for i in 1 2 3 4; do
    if ! e2e_focus "$id" 10; then
      e2e_visible "$id" || { echo "e2e: the box \"$1\" went before its answer" >&2; return 1; }
      continue
    fi
    e2e_key "$2"
    e2e_wait_gone "$id" $((4 * i)) && return 0
  done
  echo "e2e: the box \"$1\" did not take the key $2" >&2
  return 1
}

# Waits up to $1 seconds (default 30) for the program to end; its exit code goes into e2e_rc
# ("timeout" when it did not end). Not in a subshell: only this shell can wait for it.
e2e_wait_exit() {
  local limit=${1:-30}
  e2e_rc=timeout
  e2e_until "$limit" eval '! e2e_running' || return 1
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

# Waits up to $1 seconds (default 20) until the screen's ink (its dark pixels, as e2e_text_sum
# sees them) has looked the same three times in a row, a third of a second apart: what the
# program was drawing is drawn. The pale event log, which fades for seconds, does not count.
# Sets e2e_sum to the checksum of the text area of the window at X, Y (WIDTH x HEIGHT, as
# e2e_text_sum gives it).
e2e_wait_still() {
  local end=$((SECONDS + ${1:-20})) same=0 sum last= shot
  while :; do
    sum=$(xwd -root -silent 2>/dev/null | convert xwd:- -colorspace Gray -threshold 50% gray:- 2>/dev/null |
      md5sum)
    if [ "$sum" = "$last" ]; then
      same=$((same + 1))
    else
      same=0
      last=$sum
    fi
    if [ $same -ge 2 ] || [ $SECONDS -ge $end ]; then
      shot=$(e2e_shot .still-$$)
      e2e_sum=$(e2e_text_sum "$shot")
      rm -f "$shot"
      [ $same -ge 2 ]
      return
    fi
    sleep 0.3
  done
}

# Waits up to $2 seconds (default 20) until the text area differs from the checksum $1 (of
# e2e_text_sum) and has come to rest again; sets e2e_sum. Fails when it never changed.
e2e_wait_moved() {
  local before=$1 limit=${2:-20} start=$SECONDS
  e2e_until "$limit" eval '[ "$(e2e_text_sum "$(e2e_shot .moved-$$)")" != "$before" ]'
  local rc=$?
  rm -f "$e2e_out/.moved-$$.png"
  [ $rc -eq 0 ] || { e2e_sum=$before; return 1; }
  e2e_wait_still $((limit - (SECONDS - start) + 5))
  return 0
}

# Waits up to $2 seconds (default 30) for the window $1 to come to rest once the program has
# started: mapped, its place and size the same for two looks in a row, and still (e2e_wait_still).
# A window that the start-up replaced is followed by its name. Sets id to the window, and X, Y,
# WIDTH and HEIGHT to its geometry (as xdotool's getwindowgeometry --shell does).
e2e_settle() {
  local name geometry= last= end=$((SECONDS + ${2:-30}))
  id=$1
  name=$(xdotool getwindowname "$id" 2>/dev/null)
  while :; do
    if ! e2e_visible "$id" && [ -n "$name" ]; then
      id=$(e2e_find_window "$name")
      [ -n "$id" ] || id=$1
    fi
    geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')
    if e2e_visible "$id" && [ -n "$geometry" ] && [ "$geometry" = "$last" ]; then break; fi
    last=$geometry
    [ $SECONDS -lt $end ] || break
    sleep 0.3
  done
  [ -n "$geometry" ] || e2e_fail "window $id has no geometry"
  eval "$geometry"
  e2e_wait_still $((end - SECONDS + 5)) || true
}

# Starts ./bview as e2e_start does and waits for its frame: sets id to the frame's window and X,
# Y, WIDTH, HEIGHT to its geometry once it has come to rest, and gives it the keys.
e2e_open_frame() {
  local frame
  e2e_start "$@"
  frame=$(e2e_wait_window "Brelvin View" 60) || e2e_fail "no frame window"
  e2e_settle "$frame"
  e2e_focus "$id" || e2e_fail "the frame does not take the keys"
}
