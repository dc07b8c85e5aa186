#!/usr/bin/env bash
# Runs one group of a GoogleTest program's tests in one process (CTest's command for a group,
# see cmake/gtest-groups.cmake):
#
#   tools/gtest-group.sh [--wine] PROGRAM FILTER
#
# --wine runs the program through tools/wine-run.sh, which judges each run of it. The group
# fails when any of its tests fails, and every failing test is named at the end. A test that
# ends the process (a crash, a hang that the runner stopped, an exit in the middle) is named as
# such, and the tests of the group after it still run, in a process of their own.
#
# With BVIEW_TEST_RECORD naming a folder, the names of the tests that ran and of those that
# failed go into a file there, for tools/run-tests.sh's summary and its comparison of the builds.
set -uo pipefail

wine=0
if [ "${1:-}" = --wine ]; then wine=1; shift; fi
[ $# -eq 2 ] || { echo "usage: gtest-group.sh [--wine] PROGRAM FILTER" >&2; exit 2; }
exe=$1 filter=$2
tools=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
note() { echo "gtest-group: $*"; }

run() {
  if [ $wine -eq 1 ]; then "$tools/wine-run.sh" "$exe" "$@"; else "$exe" "$@"; fi
}

# Names from gtest's lines: those that started, and those that ended with a verdict (a value-
# parameterised test adds ", where GetParam() = ..." before the time).
started() { sed -n -E 's/^\[ RUN      \] ([^ ]+)$/\1/p' "$1"; }
ended() { sed -n -E 's/^\[ +(OK|FAILED|SKIPPED) +\] ([^ ,]+)(, where .*)? \([0-9]+ ms\)$/\2/p' "$1"; }
failed() { sed -n -E 's/^\[  FAILED  \] ([^ ,]+)(, where .*)? \([0-9]+ ms\)$/\1/p' "$1"; }

: >"$work/ran"
: >"$work/failed"
status=0
todo=$filter
listed=
for round in $(seq 1000); do
  run --gtest_filter="$todo" >"$work/raw" 2>&1
  rc=$?
  cat "$work/raw"
  # Windows programs end their lines in CR LF.
  tr -d '\r' <"$work/raw" >"$work/out"
  started "$work/out" >"$work/started"
  cat "$work/started" >>"$work/ran"
  failed "$work/out" >>"$work/failed"
  if [ $rc -eq 0 ] && grep -q -E '^\[  PASSED  \] [0-9]+ tests?\.' "$work/out"; then
    break
  fi
  status=1
  # The test that was running when the process ended.
  open=$(grep -v -x -F -f <(ended "$work/out") "$work/started" | tail -n 1)
  if [ -z "$open" ] && grep -q -E '^\[==========\] [0-9]+ tests? from .* ran\.' "$work/out"; then
    # Every test came to its end: the failures are gtest's own, or the exit after them.
    grep -q -E '^\[  FAILED  \]' "$work/out" || note "the program failed after its tests (exit code $rc)"
    break
  fi
  if [ -n "$open" ]; then
    note "$open did not come to its end: the process ended in it (exit code $rc)"
    echo "$open" >>"$work/failed"
  fi
  if [ -z "$listed" ]; then
    run --gtest_list_tests --gtest_filter="$filter" 2>/dev/null | tr -d '\r' >"$work/list" ||
      { note "the group's tests could not be listed; the rest of the group did not run"; break; }
    listed=$(awk '/^[A-Za-z0-9_\/]+\.(  #.*)?$/ { sub(/  #.*/, ""); suite = $0; next }
                  suite != "" && /^  [A-Za-z0-9_\/]+/ { print suite $1 }' "$work/list")
  fi
  rest=$(grep -v -x -F -f "$work/ran" <<<"$listed")
  if [ -z "$rest" ]; then
    break
  fi
  if [ ! -s "$work/started" ]; then
    note "the process ended before its first test; these did not run:" $rest
    echo "$rest" >>"$work/failed"
    break
  fi
  note "going on with the $(wc -l <<<"$rest") tests after it"
  todo=$(paste -s -d: <<<"$rest")
done

if [ -n "${BVIEW_TEST_RECORD:-}" ]; then
  mkdir -p "$BVIEW_TEST_RECORD"
  record=$(mktemp "$BVIEW_TEST_RECORD/$(basename "$exe").XXXXXX")
  { sed 's/^/ran /' "$work/ran"; sort -u "$work/failed" | sed 's/^/failed /'; } >"$record"
fi
if [ -s "$work/failed" ]; then
  note "failed:" $(sort -u "$work/failed")
fi
[ $status -eq 0 ] || [ -s "$work/failed" ] || note "the group failed (exit code $rc)"
exit $status
