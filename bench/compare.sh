#!/usr/bin/env bash
# Loads and searches a corpus with bench/load_search (i686 and x86_64 under Wine, and a native
# optimised build that this script makes in build/bench-native), times the peers on the same
# files, and prints every figure with its ratios. Run by hand, never by make test.
# Usage: bench/compare.sh CORPUS [MASK...]   (masks default to: include, static AND const, const*char)
# The Wine builds run in the test runner's private prefix (build/wineprefix) or BVIEW_WINEPREFIX.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: bench/compare.sh CORPUS [MASK...]" >&2; exit 2; }
corpus=$(cd "$1" && pwd) || exit 2
shift
[ $# -gt 0 ] || set -- include "static AND const" "const*char"
masks=("$@")

if ! command -v rg >/dev/null; then
  echo "ripgrep is missing: install the Debian package with 'sudo apt-get install ripgrep'" >&2
  exit 1
fi
for b in i686 x86_64; do
  [ -f "$top/build/$b/build.ninja" ] || { echo "build/$b is not configured: run make build" >&2; exit 1; }
done
export WINEPREFIX=${BVIEW_WINEPREFIX:-$top/build/wineprefix}
[ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix at $WINEPREFIX: run make test once" >&2; exit 1; }
export WINEDEBUG=-all HOME=$top/build/wine-home
mkdir -p "$HOME"

jobs=${BVIEW_JOBS:-3}
native=$top/build/bench-native
# BVIEW_BENCH_BUILD=0 runs the programs as they were last built (a "before" beside an "after").
if [ "${BVIEW_BENCH_BUILD:-1}" = 0 ]; then
  echo "== using the load_search programs as built" >&2
else
  echo "== building load_search (i686, x86_64, native -O2)" >&2
  for b in i686 x86_64; do
    cmake --build "$top/build/$b" -j "$jobs" --target load_search >/dev/null || exit 1
  done
  if [ ! -f "$native/build.ninja" ]; then
    cmake -S "$top" -B "$native" -G Ninja -DBVIEW_BENCH_NATIVE=ON -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG -Wno-format-truncation" \
      -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null || exit 1
  fi
  cmake --build "$native" -j "$jobs" --target load_search >/dev/null || exit 1
fi

# Seconds of a command's run, its output dropped.
seconds() {
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l | xargs printf '%.3f'
}
ratio() { [ "$(echo "$2 > 0" | bc -l)" = 1 ] && echo "$1 / $2" | bc -l | xargs printf '%.2f' || echo "-"; }
field() { tr -d '\r' <"$1" | grep -m1 "^$2: " | sed "s|^$2: ||"; }
nth() { tr -d '\r' <"$1" | grep "^$2: " | sed -n "$3p" | sed "s|^$2: ||"; }

catall() { find "$corpus" -type f -print0 | xargs -0 cat; }
catall >/dev/null 2>&1   # into the page cache
files=$(find "$corpus" -type f | wc -l)
echo "corpus: $corpus ($files files, $(du -sb "$corpus" | cut -f1) bytes)"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
cat_s=$(seconds catall)
echo "cat of every file: $cat_s s"

# Peers for each mask that is one plain word; the others are compared with the first such mask.
declare -A rg1 rgn grepr
for m in "${masks[@]}"; do
  case "$m" in *" "*|*"*"*) continue ;; esac
  rg1[$m]=$(seconds rg -j1 -c -i -uu -- "$m" "$corpus")
  rgn[$m]=$(seconds rg -c -i -uu -- "$m" "$corpus")
  grepr[$m]=$(seconds grep -rci -- "$m" "$corpus")
  echo "peers '$m': rg -j1 -c -i ${rg1[$m]} s, rg -c -i ${rgn[$m]} s, grep -rci ${grepr[$m]} s"
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
winpath="Z:$(echo "$corpus" | tr / '\\')"
run() {   # $1 name, further: command
  local name=$1; shift
  "$@" >"$out/$name" 2>"$out/$name.err"
  echo
  echo "== $name"
  local load raw text store
  load=$(field "$out/$name" "load seconds"); raw=$(field "$out/$name" "raw read seconds")
  text=$(field "$out/$name" "text bytes"); store=$(field "$out/$name" "store bytes")
  echo "files $(field "$out/$name" files), lines $(field "$out/$name" lines), bytes $(field "$out/$name" bytes)"
  echo "load $load s, raw read $raw s: load / raw read $(ratio "$load" "$raw"), load / cat $(ratio "$load" "$cat_s")"
  echo "store bytes $store, text bytes $text: store / text $(ratio "$store" "$text")"
  local i=1 base=
  for m in "${masks[@]}"; do
    local s hits mbs
    s=$(nth "$out/$name" "search seconds" $i); hits=$(nth "$out/$name" "matched lines" $i)
    mbs=$(nth "$out/$name" "search MB/s" $i)
    local line="mask '$m': $hits lines, $s s ($mbs MB/s)"
    if [ -n "${rg1[$m]:-}" ]; then
      line+=", / rg -j1 $(ratio "$s" "${rg1[$m]}"), / rg $(ratio "$s" "${rgn[$m]}")"
      [ -z "$base" ] && base=$s
    elif [ -n "$base" ]; then
      line+=", / one-word mask $(ratio "$s" "$base")"
    fi
    echo "$line"
    i=$((i + 1))
  done
  echo "memchr $(field "$out/$name" "memchr seconds") s ($(field "$out/$name" "memchr MB/s") MB/s)"
  [ -s "$out/$name.err" ] && echo "($(wc -l <"$out/$name.err") lines on stderr, first: $(head -n1 "$out/$name.err"))"
}
run "i686 under Wine" wine "$top/build/i686/load_search.exe" "$winpath" "${masks[@]}"
run "x86_64 under Wine" wine "$top/build/x86_64/load_search.exe" "$winpath" "${masks[@]}"
run "native -O2" "$native/load_search" "$corpus" "${masks[@]}"
