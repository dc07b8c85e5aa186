#!/usr/bin/env bash
# make test: set up, build the three builds, run every test. The Windows builds run under Wine in
# a private prefix with a private X display, both started here and stopped on the way out.
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=$top/build
jobs=${BVIEW_JOBS:-$(nproc)}

# Options, for work on a part of the code: --build-only; --builds "host i686" (the builds to make
# and test, default all three); -R REGEX (only the tests whose CTest names match).
builds="host i686 x86_64"
build_only=0
regex=
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) build_only=1 ;;
    --builds) builds=$2; shift ;;
    -R) regex=$2; shift ;;
    *) echo "run-tests: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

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

xvfb_pid=
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -f "$build/.xvfb-display"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private X display: Xvfb picks a free number and reports it.
rm -f "$build/.xvfb-display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$build/.xvfb-display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$build/.xvfb-display" ] && break; sleep 0.1; done
[ -s "$build/.xvfb-display" ] || { echo "Xvfb did not start"; exit 1; }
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
wineserver -p >/dev/null 2>&1
# A crashing program prints its backtrace and fails at once; the crash dialog would hold it open
# until CTest's timeout.
if [ ! -f "$WINEPREFIX/.no-crash-dialog" ]; then
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 && touch "$WINEPREFIX/.no-crash-dialog"
fi
# The first 32-bit and 64-bit programs start Wine's background services; started from CTest they
# would hold its output pipe open, so start them here once.
for b in $builds; do
  [ $b = host ] && continue
  first=$(ls "$build/$b"/test_*.exe 2>/dev/null | head -n 1)
  [ -n "$first" ] && "$top/tools/wine-run.sh" "$first" --gtest_list_tests </dev/null >/dev/null 2>&1
done

summary=()

# The runner's own check: through tools/wine-run.sh a passing program must pass, and a failing
# and a crashing one must fail, every time.
runner_check() {   # $1 build
  local name want got i bad=0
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

# The names of the tests that CTest ran of the GoogleTest programs, one a line, sorted. Test
# discovery writes each program's tests into a *_tests.cmake file beside it; other CTest tests
# (the end-to-end scripts) are not among them.
gtest_names() {   # $1 build, $2 CTest's output
  local known
  known=$(cat "$build/$1"/*_tests.cmake 2>/dev/null |
    sed -n -E 's/^ *add_test\( *\[=\[(.*)\]=\] .*/\1/p' | sort -u)
  sed -n -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*/\1/p' "$2" | sort |
    grep -F -x -f <(printf '%s\n' "$known")
}

filter=()
[ -n "$regex" ] && filter=(-R "$regex")
for b in $builds; do
  echo "== test $b"
  out=$(mktemp)
  ctest --test-dir "$build/$b" -j "$jobs" --output-on-failure --no-tests=error --timeout 300 \
    "${filter[@]}" 2>&1 |
    tee "$out"
  rc=${PIPESTATUS[0]}
  line=$(grep -E 'tests passed|No tests were found' "$out" | tail -n 1)
  summary+=("$b: ${line:-no summary (ctest exit $rc)}")
  [ "$b" = host ] || gtest_names "$b" "$out" >"$build/.tests-$b"
  rm -f "$out"
  [ "$rc" -eq 0 ] || status=1
done

# Both Windows builds compile the same tests; a test that one of them lost (a file left out, a
# program whose discovery found nothing) shows here.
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
rm -f "$build/.tests-i686" "$build/.tests-x86_64" "$build/.tests-diff"

echo "== summary"
printf '%s\n' "${summary[@]}"
exit $status
