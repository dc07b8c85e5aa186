#!/usr/bin/env bash
# make test: set up, build the three builds, run every test. The Windows builds run under Wine in
# a private prefix with a private X display, both started here and stopped on the way out.
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=$top/build
jobs=${BVIEW_JOBS:-$(nproc)}

# Options, for work on a part of the code: --build-only; --builds "host i686" (the builds to make
# and test, default all three); -R REGEX (only the tests whose names match: the CTest names, such
# as e2e.keys, and the GoogleTest names, such as HttpClient.GetsAPage). --e2e-stress N runs every
# end-to-end script N times while half the processor cores are kept busy, and prints each failure
# with its log.
builds="host i686 x86_64"
build_only=0
regex=
stress=0
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) build_only=1 ;;
    --builds) builds=$2; shift ;;
    -R) regex=$2; shift ;;
    --e2e-stress) stress=$2; builds=i686; shift ;;
    *) echo "run-tests: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
case $stress in
  ''|*[!0-9]*) echo "run-tests: --e2e-stress takes a number of rounds" >&2; exit 2 ;;
esac

"$top/tools/setup.sh" || exit 1

configure() {   # $1 build name, further: cmake arguments
  local name=$1; shift
  if [ ! -f "$build/$name/build.ninja" ]; then
    cmake -S "$top" -B "$build/$name" -G Ninja "$@" >/dev/null || return 1
  fi
}
for b in $builds; do
  case $b in
    host) configure host || exit 1 ;;
    *) configure "$b" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$b.cmake" || exit 1 ;;
  esac
done

status=0
for b in $builds; do
  echo "== build $b"
  cmake --build "$build/$b" -j "$jobs" -- -k 0 || { echo "== build $b FAILED"; status=1; }
done
[ $status -eq 0 ] || exit 1
[ $build_only -eq 1 ] && exit 0


# Started here, stopped on the way out: X displays, persistent Wine servers, busy loops.
pids=()
prefixes=()
cleanup() {
  local p
  for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k >/dev/null 2>&1; done
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -f "$build"/.xvfb-display
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private X display of the size the tests expect: Xvfb picks a free number and writes it into
# the file $1.
start_display() {
  rm -f "$1"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "Xvfb did not start"
  return 1
}
start_display "$build/.xvfb-display" || exit 1
export DISPLAY=:$(head -n 1 "$build/.xvfb-display")

export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine links the prefix's Desktop, Documents and other shell folders into HOME: a home of its own
# under build/ keeps tests out of the real one. A prefix made before that is made again.
export HOME=$build/wine-home
mkdir -p "$HOME"
if [ ! -f "$WINEPREFIX/.home-in-build" ]; then
  rm -rf "$WINEPREFIX"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== preparing the Wine prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.home-in-build"
fi
# A crashing program prints its backtrace and fails at once; the crash dialog would hold it open
# until CTest's timeout.
if [ ! -f "$WINEPREFIX/.no-crash-dialog" ]; then
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 && touch "$WINEPREFIX/.no-crash-dialog"
fi
# The test programs' windows are not managed: without a window manager a managed window costs a
# wait on every map and focus change. ./bview keeps managed windows, which the end-to-end
# scripts' keys need.
programs=$(cd "$build" && ls ./*/test_*.exe ./*/runner_*.exe 2>/dev/null | xargs -r -n 1 basename | sort -u)
if [ -n "$programs" ] && [ "$programs" != "$(cat "$WINEPREFIX/.unmanaged-programs" 2>/dev/null)" ]; then
  {
    printf 'REGEDIT4\n\n'
    for p in $programs; do
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s\\X11 Driver]\n"Managed"="N"\n\n' "$p"
    done
  } >"$build/.unmanaged.reg"
  wine reg import "$(winepath -w "$build/.unmanaged.reg" 2>/dev/null)" >/dev/null 2>&1 &&
    echo "$programs" >"$WINEPREFIX/.unmanaged-programs"
  rm -f "$build/.unmanaged.reg"
fi

# The end-to-end scripts run side by side, each on a slot of its own: an X display and a copy
# of the prefix (the resource "e2e" of CTest, see tests/e2e/lib.sh).
e2e=0
case " $builds " in *" i686 "*) e2e=1 ;; esac
slots=${BVIEW_E2E_SLOTS:-$((jobs < 4 ? jobs : 4))}
[ "$slots" -ge 1 ] 2>/dev/null || slots=1

# A copy of the prefix $1 at $2: Windows' program files are the same in every copy and Wine
# writes them only when it updates the prefix (which happens in the first prefix, before it is
# copied), so they are hard links; everything else is copied.
copy_prefix() {
  rm -rf "$2"
  cp -al "$1" "$2" || return 1
  find "$2" -type f -links +1 ! -iregex '.*\.\(dll\|exe\|drv\|sys\|ocx\|tlb\|cpl\|acm\|ax\|ds\|nls\|msstyles\|mui\)' \
    -print0 | while IFS= read -r -d '' f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done
}
if [ $e2e -eq 1 ]; then
  # Any start of Wine brings a prefix up to date with a new Wine: this one first.
  wine reg query 'HKCU\Software\Wine\WineDbg' >/dev/null 2>&1
  stamp="$(cat "$WINEPREFIX/.update-timestamp" 2>/dev/null) $(cat "$WINEPREFIX/.unmanaged-programs" 2>/dev/null | md5sum)"
  for ((i = 0; i < slots; i++)); do
    dir=$build/e2e-slots/$i
    if [ "$(cat "$dir/stamp" 2>/dev/null)" != "$stamp" ] || [ ! -f "$dir/prefix/system.reg" ]; then
      [ -n "${flushed:-}" ] || { timeout 120 wineserver -w; flushed=1; }
      echo "== copying the Wine prefix for end-to-end slot $i"
      mkdir -p "$dir"
      copy_prefix "$WINEPREFIX" "$dir/prefix" || { echo "copying the prefix failed"; exit 1; }
      echo "$stamp" >"$dir/stamp"
    fi
  done
fi

wineserver -p >/dev/null 2>&1
prefixes+=("$WINEPREFIX")
# The first 32-bit and 64-bit programs start Wine's background services; started from CTest they
# would hold its output pipe open, so start them here once.
for b in $builds; do
  [ $b = host ] && continue
  first=$(ls "$build/$b"/test_*.exe 2>/dev/null | head -n 1)
  [ -n "$first" ] && "$top/tools/wine-run.sh" "$first" --gtest_list_tests </dev/null >/dev/null 2>&1
done

resources=$build/.e2e-resources.json
if [ $e2e -eq 1 ]; then
  warm=()
  for ((i = 0; i < slots; i++)); do
    dir=$build/e2e-slots/$i
    start_display "$dir/display.fd" || exit 1
    echo ":$(head -n 1 "$dir/display.fd")" >"$dir/display"
    prefixes+=("$dir/prefix")
    (
      export WINEPREFIX=$dir/prefix DISPLAY=$(cat "$dir/display")
      wineserver -p >/dev/null 2>&1
      # The services and the desktop with its clipboard.
      timeout 120 wine "$build/i686/e2e_clip_read.exe" </dev/null >/dev/null 2>&1
    ) &
    warm+=($!)
  done
  wait "${warm[@]}"
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"e2e": ['
    for ((i = 0; i < slots; i++)); do
      [ $i -gt 0 ] && printf ', '
      printf '{"id": "%d", "slots": 1}' $i
    done
    printf ']}]}\n'
  } >"$resources"
fi

# The end-to-end scripts N times each, on their slots, while half the cores run busy loops.
if [ "$stress" -gt 0 ]; then
  busy=$(($(nproc) / 2))
  [ $busy -ge 1 ] || busy=1
  for ((i = 0; i < busy; i++)); do
    bash -c 'while :; do :; done' &
    pids+=($!)
  done
  echo "== $stress rounds of the end-to-end scripts, $slots side by side, $busy cores kept busy"
  uptime
  results=$(mktemp)
  for ((round = 1; round <= stress; round++)); do
    out=$(mktemp)
    ctest --test-dir "$build/i686" -R '^e2e\.' -j "$slots" --resource-spec-file "$resources" \
      --output-on-failure --timeout 300 >"$out" 2>&1
    # "  3/16 Test  #5: e2e.keys ......   Passed   12.03 sec" (or ***Failed, ***Timeout ...)
    sed -n -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: (e2e\.[^ ]+) \.+ *(\*+)?([A-Za-z][^0-9]*[A-Za-z]).*/\1 \3/p' \
      "$out" >"$out.verdicts"
    cat "$out.verdicts" >>"$results"
    if grep -q -v ' Passed$' "$out.verdicts" || [ ! -s "$out.verdicts" ]; then
      echo "== round $round: failures, with their logs"
      sed -n '/^ *Start /!p' "$out" | grep -v -E 'Test +#[0-9]+: .* Passed'
    else
      echo "== round $round: every script passed ($(grep -E '^Total Test time' "$out"))"
    fi
    rm -f "$out" "$out.verdicts"
  done
  uptime
  echo "== summary"
  awk '{ runs[$1]++; if ($2 == "Passed") ok[$1]++ }
       END { for (t in runs) printf "%s: %d of %d passed\n", t, ok[t], runs[t] }' "$results" | sort
  failed=$(awk '$2 != "Passed"' "$results" | wc -l)
  total=$(wc -l <"$results")
  echo "$((total - failed)) of $total runs passed"
  rm -f "$results"
  [ "$failed" -eq 0 ] && [ "$total" -gt 0 ]
  exit $?
fi

summary=()

# The runner's own check: through tools/wine-run.sh a passing program must pass, and a failing
# and a crashing one must fail, every time; run as a group by tools/gtest-group.sh, the crashing
# one must name the test that crashed and still run the test after it.
runner_check() {   # $1 build
  local name want got i bad=0 out
  for name in passing failing crashing; do
    want=fail; [ $name = passing ] && want=pass
    for i in 1 2 3; do
      if "$top/tools/wine-run.sh" "$build/$1/runner_$name.exe" </dev/null >/dev/null 2>&1; then
        got=pass
      else
        got=fail
      fi
      if [ $got != $want ]; then
        echo "runner check $1: runner_$name gave $got in run $i, not $want"
        bad=1
      fi
    done
  done
  out=$(mktemp)
  if BVIEW_TEST_RECORD= "$top/tools/gtest-group.sh" --wine "$build/$1/runner_crashing.exe" 'RunnerCheck.*' \
       </dev/null >"$out" 2>&1; then
    echo "runner check $1: the group of runner_crashing passed"
    bad=1
  fi
  grep -q '^gtest-group: RunnerCheck.WritesThroughNull did not come to its end' "$out" ||
    { echo "runner check $1: the group did not name the crashed test"; bad=1; }
  grep -q '^\[       OK \] RunnerCheck.RunsAfterTheCrash ' "$out" ||
    { echo "runner check $1: the test after the crash did not run"; bad=1; }
  [ $bad -eq 0 ] || cat "$out"
  rm -f "$out"
  return $bad
}
echo "== runner check"
checks=()
windows_builds=$(echo $builds | tr ' ' '\n' | grep -v '^host$' | tr '\n' ' ')
for b in $windows_builds; do
  runner_check $b >"$build/.runner-check-$b" 2>&1 &
  checks+=($!)
done
[ ${#checks[@]} -gt 0 ] && wait "${checks[@]}"
for b in $windows_builds; do
  if [ -s "$build/.runner-check-$b" ]; then
    cat "$build/.runner-check-$b"
    summary+=("runner check $b: FAILED")
    status=1
  else
    summary+=("runner check $b: passed")
  fi
  rm -f "$build/.runner-check-$b"
done

# CTest's -R picks the end-to-end scripts and other CTest tests by their names; the GoogleTest
# groups (gtest.*) pick their tests themselves by BVIEW_TEST_REGEX (cmake/gtest-groups-ctest.cmake).
filter=()
if [ -n "$regex" ]; then
  export BVIEW_TEST_REGEX=$regex
  filter=(-R "($regex)|^gtest\.")
fi
for b in $builds; do
  echo "== test $b"
  record=$build/$b/test-record
  rm -rf "$record"
  mkdir -p "$record"
  spec=()
  [ "$b" = i686 ] && [ $e2e -eq 1 ] && spec=(--resource-spec-file "$resources")
  out=$(mktemp)
  BVIEW_TEST_RECORD=$record ctest --test-dir "$build/$b" -j "$jobs" --output-on-failure \
    --no-tests=error --timeout 300 "${spec[@]}" "${filter[@]}" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  line=$(grep -E 'tests passed|No tests were found' "$out" | tail -n 1)
  summary+=("$b: ${line:-no summary (ctest exit $rc)}")
  # The GoogleTest tests by their own names: how many ran, and which failed.
  sed -n 's/^ran //p' "$record"/* 2>/dev/null | sort -u >"$build/.tests-$b"
  failed=$(sed -n 's/^failed //p' "$record"/* 2>/dev/null | sort -u)
  summary+=("$b: $(wc -l <"$build/.tests-$b") GoogleTest tests ran")
  if [ -n "$failed" ]; then
    summary+=("$b: failed: $(echo $failed)")
    status=1
  fi
  # Every listed test ran: a group whose filter missed a test would leave it out unseen.
  if [ -z "$regex" ]; then
    ext=.exe; [ "$b" = host ] && ext=
    missing=$(for f in "$build/$b"/gtest-lists/*.txt; do
                [ -f "$build/$b/$(basename "$f" .txt)$ext" ] && cat "$f"
              done 2>/dev/null | sort -u | grep -v -x -F -f "$build/.tests-$b")
    if [ -n "$missing" ]; then
      summary+=("$b: listed but never run: $(echo $missing)")
      status=1
    fi
  fi
  rm -f "$out"
  [ "$rc" -eq 0 ] || status=1
done

# Both Windows builds compile the same tests; a test that one of them lost (a file left out, a
# program whose listing found nothing) shows here.
if [ "$builds" != "host i686 x86_64" ] || [ -n "$regex" ]; then
  summary+=("a part of the tests ran: the two Windows builds' test names were not compared")
elif ! diff "$build/.tests-i686" "$build/.tests-x86_64" >"$build/.tests-diff"; then
  echo "== the Windows builds ran different tests (< only i686, > only x86_64):"
  grep -E '^[<>]' "$build/.tests-diff"
  summary+=("i686 and x86_64 ran different tests")
  status=1
elif [ ! -s "$build/.tests-i686" ]; then
  summary+=("i686 and x86_64 ran no GoogleTest test")
  status=1
else
  summary+=("i686 and x86_64 ran the same $(wc -l <"$build/.tests-i686") GoogleTest tests")
fi
rm -f "$build/.tests-host" "$build/.tests-i686" "$build/.tests-x86_64" "$build/.tests-diff"

echo "== summary"
printf '%s\n' "${summary[@]}"
exit $status
