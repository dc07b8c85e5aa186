#!/usr/bin/env bash
# make fuzz: builds the fuzz targets with clang's libFuzzer (build/fuzz) and runs each for the
# given seconds (FUZZ_SECONDS, default 60), FUZZ_JOBS at a time (default 1), starting from the
# seeds under tests/fuzz/seeds. Each target's working corpus grows in build/fuzz/corpus/NAME;
# what a target finds goes to build/fuzz/findings/NAME. Prints executions, coverage and
# findings per target; exits 1 when anything was found. FUZZ_TARGETS names a subset, FUZZ_ARGS
# adds libFuzzer options (-max_len=1024, for example).
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=$top/build/fuzz
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
only=${FUZZ_TARGETS:-}

"$top/tools/setup.sh" || exit 1
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DBVIEW_FUZZ=ON >/dev/null || exit 1
fi
cmake --build "$build" -j "${BVIEW_JOBS:-$(nproc)}" || { echo "== fuzz build FAILED"; exit 1; }

targets=()
for exe in "$build"/fuzz_*; do
  [ -x "$exe" ] || continue
  name=${exe##*/fuzz_}
  if [ -n "$only" ] && ! grep -qw -- "$name" <<<"$only"; then continue; fi
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 1; }

run_one() {   # $1 target name
  local name=$1 corpus=$build/corpus/$1 findings=$build/findings/$1
  mkdir -p "$corpus" "$findings"
  "$build/fuzz_$name" "$corpus" "$top/tests/fuzz/seeds/$name" -max_total_time="$seconds" \
    -artifact_prefix="$findings/" -print_final_stats=1 -rss_limit_mb=4096 -malloc_limit_mb=200 \
    -timeout=25 ${FUZZ_ARGS:-} >"$build/$name.log" 2>&1
}
export -f run_one
export build top seconds FUZZ_ARGS

echo "== fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

found=0
printf '%-16s %12s %8s %8s  %s\n' target executions cov ft findings
for name in "${targets[@]}"; do
  log=$build/$name.log
  runs=$(grep -aoE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)
  line=$(grep -aE '#[0-9]+.*cov: ' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+' <<<"$line" | grep -oE '[0-9]+')
  ft=$(grep -oE 'ft: [0-9]+' <<<"$line" | grep -oE '[0-9]+')
  n=$(find "$build/findings/$name" -type f | wc -l)
  [ "$n" -gt 0 ] && found=1
  printf '%-16s %12s %8s %8s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$n"
  if [ "$n" -gt 0 ]; then
    find "$build/findings/$name" -type f | sed 's/^/    /'
    grep -a -m 3 -E 'ERROR|check failed|SUMMARY' "$log" | sed 's/^/    /'
  fi
done
exit $found
