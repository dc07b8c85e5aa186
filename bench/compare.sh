#!/usr/bin/env bash
# Loads and searches a corpus with bench/load_search (i686 and x86_64 under Wine, and a native
# optimised build that this script makes in build/bench-native), times the peers over exactly the
# files the load took, and prints every figure with its ratios; a load is held against the best
# parallel raw read of its own build, the floor of a load whose reads are shared out. Each figure is the best of
# BVIEW_BENCH_RUNS runs (default 3). Run by hand, never by make test.
# Usage: bench/compare.sh CORPUS [MASK...]
#   masks default to: include, static AND const, memcpy OR memmove, const*char
# BVIEW_BENCH_BUILDS names the builds to run (default "i686 x86_64 native"); BVIEW_BENCH_BUILD=0
# runs the programs as they were last built (a "before" beside an "after"); BVIEW_BENCH_LIST
# gives the list of loaded files when the programs cannot write it.
# The Wine builds run in the test runner's private prefix (build/wineprefix) or BVIEW_WINEPREFIX.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: bench/compare.sh CORPUS [MASK...]" >&2; exit 2; }
corpus=$(cd "$1" && pwd) || exit 2
shift
[ $# -gt 0 ] || set -- include "static AND const" "memcpy OR memmove" "const*char"
masks=("$@")
runs=${BVIEW_BENCH_RUNS:-3}
builds=${BVIEW_BENCH_BUILDS:-i686 x86_64 native}

if ! command -v rg >/dev/null; then
  echo "ripgrep is missing: install the Debian package with 'sudo apt-get install ripgrep'" >&2
  exit 1
fi
for b in $builds; do
  case $b in
    i686|x86_64)
      [ -f "$top/build/$b/build.ninja" ] || { echo "build/$b is not configured: run make build" >&2; exit 1; } ;;
  esac
done
export WINEPREFIX=${BVIEW_WINEPREFIX:-$top/build/wineprefix}
if [[ " $builds " == *" i686 "* || " $builds " == *" x86_64 "* ]]; then
  [ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix at $WINEPREFIX: run make test once" >&2; exit 1; }
fi
export WINEDEBUG=-all HOME=$top/build/wine-home
mkdir -p "$HOME"

jobs=${BVIEW_JOBS:-3}
native=$top/build/bench-native
if [ "${BVIEW_BENCH_BUILD:-1}" = 0 ]; then
  echo "== using the load_search programs as built" >&2
else
  echo "== building load_search ($builds)" >&2
  for b in $builds; do
    case $b in
      i686|x86_64) cmake --build "$top/build/$b" -j "$jobs" --target load_search >/dev/null || exit 1 ;;
      native)
        if [ ! -f "$native/build.ninja" ]; then
          cmake -S "$top" -B "$native" -G Ninja -DBVIEW_BENCH_NATIVE=ON -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG -Wno-format-truncation" \
            -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null || exit 1
        fi
        cmake --build "$native" -j "$jobs" --target load_search >/dev/null || exit 1 ;;
    esac
  done
fi

# Seconds of a command's run, its output dropped.
seconds() {
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l | xargs printf '%.3f\n'
}
# The least of the numbers on standard input.
least() { sort -g | head -n1; }
best() {   # best of the runs of a command
  local i
  for ((i = 0; i < runs; i++)); do seconds "$@"; done | least
}
ratio() { [ -n "$1" ] && [ -n "$2" ] && [ "$(echo "$2 > 0" | bc -l)" = 1 ] && echo "$1 / $2" | bc -l | xargs printf '%.2f' || echo "-"; }
field() { tr -d '\r' <"$1" | grep -m1 "^$2: " | sed "s|^$2: ||"; }
nth() { tr -d '\r' <"$1" | grep "^$2: " | sed -n "$3p" | sed "s|^$2: ||"; }
# The least value of a field over the runs of one build (the n-th of its kind in each output).
bestnth() {   # $1 output prefix, $2 field, $3 n
  local i
  for ((i = 1; i <= runs; i++)); do nth "$1.$i" "$2" "$3"; done | least
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
winpath="Z:$(echo "$corpus" | tr / '\\')"
program() {   # the command of a build
  case $1 in
    i686|x86_64) echo wine "$top/build/$1/load_search.exe" ;;
    native) echo "$native/load_search" ;;
  esac
}
folder() { case $1 in native) echo "$corpus" ;; *) echo "$winpath" ;; esac; }

# The loaded files, as Linux paths, for the peers: from a load of the first build, or the list
# that BVIEW_BENCH_LIST names (for programs built before load_search wrote one).
first=${builds%% *}
if [ -n "${BVIEW_BENCH_LIST:-}" ]; then
  cp "$BVIEW_BENCH_LIST" "$out/list.raw" || exit 1
elif ! $(program "$first") -files "$out/list.raw" "$(folder "$first")" >/dev/null 2>&1; then
  echo "load_search failed on $first" >&2
  exit 1
fi
tr -d '\r' <"$out/list.raw" | sed -e 's|^[A-Za-z]:||' -e 's|\\|/|g' >"$out/list"
listed=$(wc -l <"$out/list")
listbytes=$(wc -c <"$out/list")
# One run of a peer over every listed file: the names go to it in one command line.
overlist() { tr '\n' '\0' <"$out/list" | xargs -0 -s 1900000 "$@"; }
[ "$listbytes" -lt 1800000 ] || echo "note: the file list does not fit one command line; the peers run in several parts"

catlist() { overlist cat; }
catlist >/dev/null 2>&1   # into the page cache
echo "corpus: $corpus ($(find "$corpus" -type f | wc -l) files, $(du -sb "$corpus" | cut -f1) bytes); the load takes $listed of them"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); best of $runs runs"
cat_s=$(best catlist)
echo "cat of the loaded files: $cat_s s"

# The peer's pattern for a mask: one word, A AND B and A*B as A.*B (the words in order, as the
# default word-sequence check counts them), A OR B as two patterns; none for other masks.
peer_args() {
  local m=$1
  case "$m" in
    *" OR "*) local w; for w in $(echo "$m" | sed 's/ OR / /g'); do printf -- '-e\n%s\n' "$w"; done ;;
    *" AND "*) printf -- '-e\n%s\n' "$(echo "$m" | sed 's/ AND /.*/g')" ;;
    *" "*) ;;
    *"*"*) printf -- '-e\n%s\n' "$(echo "$m" | sed 's/\*/.*/g')" ;;
    *) printf -- '-e\n%s\n' "$m" ;;
  esac
}
# Lines the peer counts over the listed files.
peer_lines() { overlist rg -c -i --no-filename "$@" 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
declare -A rg1 rgn rglines
for m in "${masks[@]}"; do
  mapfile -t pat < <(peer_args "$m")
  [ ${#pat[@]} -gt 0 ] || continue
  rg1[$m]=$(best overlist rg -j1 -c -i "${pat[@]}")
  rgn[$m]=$(best overlist rg -c -i "${pat[@]}")
  rglines[$m]=$(peer_lines "${pat[@]}")
  echo "peer for '$m': rg -c -i ${pat[*]}: ${rglines[$m]} lines; rg -j1 ${rg1[$m]} s, rg on all cores ${rgn[$m]} s"
done

report() {   # $1 build
  local b=$1 prog p i
  prog=$(program "$b")
  for ((i = 1; i <= runs; i++)); do
    $prog "$(folder "$b")" "${masks[@]}" >"$out/$b.$i" 2>"$out/$b.err" || echo "(run $i of $b ended with $?)"
  done
  p=$out/$b
  echo
  case $b in native) echo "== native -O2" ;; *) echo "== $b under Wine" ;; esac
  local load raw praw text store per="" floor
  load=$(bestnth "$p" "load seconds" 1); raw=$(bestnth "$p" "raw read seconds" 1)
  praw=$(bestnth "$p" "parallel raw read seconds" 1)
  text=$(field "$p.1" "text bytes"); store=$(field "$p.1" "store bytes")
  # The floor of a load: the best parallel raw read, or the single-thread one of programs that
  # did not measure it.
  floor=parallel
  for ((i = 1; i <= runs; i++)); do
    local d; d=$(field "$p.$i" "parallel raw read seconds")
    [ -n "$d" ] || { d=$(field "$p.$i" "raw read seconds"); floor=single; }
    per+=" $(ratio "$(field "$p.$i" "load seconds")" "$d")"
  done
  echo "files $(field "$p.1" files), lines $(field "$p.1" lines), bytes $(field "$p.1" bytes); search threads $(field "$p.1" threads)"
  [ -n "$(field "$p.1" "file layer bytes")" ] &&
    echo "file layer bytes $(field "$p.1" "file layer bytes"), loaded bytes $(field "$p.1" "loaded bytes"), files made on helpers $(field "$p.1" "files made on helpers")"
  if [ "$floor" = parallel ]; then
    echo "load $load s, raw read $raw s, parallel raw read $praw s: load / parallel raw read $(ratio "$load" "$praw") (each run:$per), load / raw read $(ratio "$load" "$raw"), load / cat $(ratio "$load" "$cat_s")"
  else
    echo "load $load s, raw read $raw s (no parallel raw read): load / raw read $(ratio "$load" "$raw") (each run:$per), load / cat $(ratio "$load" "$cat_s")"
  fi
  echo "store bytes $store, text bytes $text: store / text $(ratio "$store" "$text")"
  local n=1 base=
  for m in "${masks[@]}"; do
    local s f hits line
    s=$(bestnth "$p" "search seconds" $n); f=$(bestnth "$p" "first screen seconds" $n)
    hits=$(nth "$p.1" "matched lines" $n)
    line="mask '$m': $hits lines, first screen $f s, all $s s"
    if [ -n "${rgn[$m]:-}" ]; then
      line+=" (rg ${rglines[$m]} lines), / rg $(ratio "$s" "${rgn[$m]}"), / rg -j1 $(ratio "$s" "${rg1[$m]}")"
    fi
    case "$m" in
      *" "*|*"*"*) [ -n "$base" ] && line+=", / one-word mask $(ratio "$s" "$base")" ;;
      *) [ -z "$base" ] && base=$s ;;
    esac
    echo "$line"
    n=$((n + 1))
  done
  echo "memchr $(bestnth "$p" "memchr seconds" 1) s"
  [ -s "$p.err" ] && echo "($(wc -l <"$p.err") lines on stderr, first: $(head -n1 "$p.err"))"
}
for b in $builds; do report "$b"; done
