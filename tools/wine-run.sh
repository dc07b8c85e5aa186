#!/usr/bin/env bash
# Runs a Windows test program under Wine without Wine's own chatter; CTest's emulator for the
# mingw builds.
#
# CTest judges a test by its exit code alone, and a crash under Wine does not always end in one
# that says so; so a run is judged by what the program printed as well:
# - a crash report of Wine fails the run, whatever the exit code;
# - a run of tests (not a --gtest_list_tests listing) passes only with exit code 0 and gtest's
#   final "[  PASSED  ]" summary;
# - a run that printed "[  FAILED  ]" or a crash report is never run again. A second run happens
#   only when Wine did not start the program at all (not even its first line,
#   "Running main() from ..."), which is Wine's trouble on a busy machine, not the program's.
# - Wine's own process now and then dies of a Linux signal after the program's final summary.
#   A crash of the program never ends that way (it ends with its exception code and a crash
#   report), so then the summary stands.
#
# The program writes into a file of its own, printed when it ends: a background Wine process that
# it happens to start then holds that file, not CTest's pipe. Notes of this script go to stderr,
# so that a listing stays parseable, and CTest keeps them in the test's log.
WINEDEBUG=${WINEDEBUG:--all}
export WINEDEBUG
grace=${BVIEW_EXIT_GRACE:-30}   # seconds a finished program may take to end
limit=${BVIEW_TEST_LIMIT:-300}  # seconds one test may take

listing=0
for a in "$@"; do [ "$a" = --gtest_list_tests ] && listing=1; done

out=$(mktemp)
trap 'rm -f "$out" "$out.stuck" "$out.hung" "$out.signal"' EXIT

note() { echo "wine-run: $*" >&2; }

# Kills the program when its summary has stood for $grace seconds and it is still there, and
# when one test has been running for $limit seconds: a process runs a group of tests, and the
# tests after a hanging one still get their turn (tools/gtest-group.sh).
watch_exit() {   # $1 pid
  local since= runs=0 now ran_since=$SECONDS
  while kill -0 "$1" 2>/dev/null; do
    sleep 1
    if [ -z "$since" ]; then
      grep -q -E '^\[  (PASSED|FAILED)  \] [0-9]+ tests?[,.]' "$out" && since=$SECONDS
    elif [ $((SECONDS - since)) -ge "$grace" ]; then
      touch "$out.stuck"
      kill -9 "$1" 2>/dev/null
      return
    fi
    now=$(grep -c '^\[ RUN      \] ' "$out")
    if [ "$now" != "$runs" ]; then
      runs=$now ran_since=$SECONDS
    elif [ "$runs" -gt 0 ] && [ $((SECONDS - ran_since)) -ge "$limit" ] &&
         [ "$(grep -c -E '^\[ +(OK|FAILED|SKIPPED) +\] .* \([0-9]+ ms\)' "$out")" -lt "$runs" ]; then
      grep '^\[ RUN      \] ' "$out" | tail -n 1 | cut -c 14- | tr -d '\r' >"$out.hung"
      kill -9 "$1" 2>/dev/null
      return
    fi
  done
}

# Both builds start through `wine`: a 64-bit program started by Wine's 64-bit loader directly
# often ends with exit code 0 after a crash.
run_once() {
  rm -f "$out.stuck" "$out.hung"
  wine "$@" >"$out" 2>&1 &
  local pid=$!
  watch_exit "$pid" </dev/null >/dev/null 2>&1 &
  local watcher=$!
  # bash reports a process that a signal ended, and only such a one, on wait's stderr.
  wait "$pid" 2>"$out.signal"
  rc=$?
  kill "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
  cat "$out"
}

has() { grep -q -E "$1" "$out"; }
crash_report='^wine: Unhandled |Unhandled exception'

run_once "$@"
if ! has '^Running main\(\) from' && ! has "$crash_report" && ! has '^\[  FAILED  \]'; then
  note "Wine did not start the program (exit code $rc); running it once more"
  run_once "$@"
fi

summary='^\[  PASSED  \] [0-9]+ tests?\.'
if [ -f "$out.hung" ]; then
  note "$(cat "$out.hung") did not end within $limit s; killed"
  [ "$rc" -ne 0 ] || rc=1
elif [ -f "$out.stuck" ]; then
  note "Wine did not end $grace s after the program's summary; killed"
  [ "$rc" -ne 0 ] || rc=1
elif [ -s "$out.signal" ] && [ "$listing" -eq 0 ] && has "$summary" &&
     ! has "$crash_report" && ! has '^\[  FAILED  \]'; then
  note "Wine's own process died of signal $((rc - 128)) after the program's summary; it stands"
  rc=0
fi
if has "$crash_report"; then
  note "the program crashed (exit code $rc)"
  [ "$rc" -ne 0 ] || rc=1
elif [ "$listing" -eq 0 ] && [ "$rc" -eq 0 ] && ! has "$summary"; then
  note "the program ended with exit code 0 but without gtest's final summary"
  rc=1
elif [ "$rc" -eq 0 ] && has '^\[  FAILED  \]'; then
  note "the program reported a failure but ended with exit code 0"
  rc=1
fi
exit "$rc"
