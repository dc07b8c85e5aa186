#!/usr/bin/env bash
# Runs a Windows test program under Wine without Wine's own chatter; CTest's emulator for the
# mingw builds.
#
# The program writes into a file of its own, printed when it ends: a background Wine process that
# it happens to start then holds that file, not CTest's pipe.
#
# A crash of the program itself ends it with its exception code (5 for an access violation). Three
# other endings are Wine's own trouble, seen now and then on a busy machine: failing to start the
# program (nothing of it printed), and, after the program's final summary, Wine's process dying of
# a Linux signal or never ending. Such a run says nothing of the program, so it runs once more and
# the second run stands.
WINEDEBUG=${WINEDEBUG:--all}
export WINEDEBUG
grace=${BVIEW_EXIT_GRACE:-30}   # seconds a finished program may take to end

# A 64-bit program goes straight to Wine's 64-bit loader: through `wine` a 32-bit start.exe would
# start it, one more process, which now and then fails to start it on a busy machine.
loader=wine
if [ -x /usr/lib/wine/wine64 ] && [ -f "$1" ]; then
  pe=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  [ -n "$pe" ] && [ "$(od -An -t x2 -j $((pe + 4)) -N 2 "$1" | tr -d ' ')" = 8664 ] &&
    loader=/usr/lib/wine/wine64
fi

out=$(mktemp)
trap 'rm -f "$out" "$out.stuck"' EXIT

# Kills the program when its summary has stood for $grace seconds and it is still there.
watch_exit() {   # $1 pid
  local since=
  while kill -0 "$1" 2>/dev/null; do
    sleep 1
    if [ -z "$since" ]; then
      grep -q -E '^\[  (PASSED|FAILED)  \] [0-9]+ tests?[,.]' "$out" && since=$SECONDS
    elif [ $((SECONDS - since)) -ge "$grace" ]; then
      touch "$out.stuck"
      kill -9 "$1" 2>/dev/null
      return
    fi
  done
}

run_once() {
  rm -f "$out.stuck"
  "$loader" "$@" >"$out" 2>&1 &
  local pid=$!
  watch_exit "$pid" </dev/null >/dev/null 2>&1 &
  local watcher=$!
  wait "$pid"
  rc=$?
  kill "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
  cat "$out"
}

run_once "$@"
if [ -f "$out.stuck" ]; then
  echo "wine-run: Wine did not end $grace s after the program finished; running it once more" >&2
  run_once "$@"
elif [ "$rc" -ne 0 ] && ! grep -q '^Running main() from' "$out"; then
  echo "wine-run: Wine did not start the program (exit code $rc); running it once more" >&2
  run_once "$@"
elif [ "$rc" -gt 128 ] && [ "$rc" -le 192 ]; then
  echo "wine-run: Wine itself died of signal $((rc - 128)); running the program once more" >&2
  run_once "$@"
fi
[ -f "$out.stuck" ] && echo "wine-run: Wine did not end after the program finished, again" >&2
exit "$rc"
