#!/usr/bin/env bash
# tools/check-layers.sh on small trees: it passes a tree that keeps its layers and names every
# offence of one that does not.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
check=$top/tools/check-layers.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

put() {   # $1 path under the tree, further: its lines
  local path=$tmp/src/$1; shift
  mkdir -p "$(dirname "$path")"
  printf '%s\n' "$@" >"$path"
}

# A tree that keeps its layers: includes run down or stay in their folder; the adapter with its
# twin and the Windows program may include <windows.h>; main.cpp includes the program.
put base/clock.h '#pragma once'
put base/clock_win.cpp '#include <windows.h>' '#include "base/clock.h"'
put base/clock_posix.cpp '#include "base/clock.h"'
put files/coi.cpp '#include "base/clock.h"' '#include "files/coi.h"'
put text/store.cpp '#include "files/coi.h"' '#include <cstdio>  // "gui/x.h" in a comment'
put gui/frame/frame.h '#include <windows.h>' '#include "text/store.h"'
put gui/frame/frame.cpp '#include "gui/frame/frame.h"'
put main.cpp '#include "gui/frame/frame.h"'
put resources/bview.rc '#include <windows.h>'
if ! out=$("$check" "$tmp/src"); then
  echo "a tree that keeps its layers failed:"; echo "$out"; status=1
fi

# Each offence, named with its file and line.
put base/log.cpp '#include "base/clock.h"' '#include "text/store.h"'
put files/view.cpp '  #  include "gui/frame/frame.h"'
put text/paint.h '#pragma once' '#include <windows.h>'
put text/monitor_win.cpp '#include <Windows.h>'
put text/tick.cpp '#include "extra/tick.h"'
put extra/tick.h '#pragma once'
out=$("$check" "$tmp/src")
rc=$?
[ $rc -ne 0 ] || { echo "a tree with offences passed"; status=1; }
for want in \
  'src/base/log.cpp:2 includes "text/…", which stands above base/' \
  'src/files/view.cpp:1 includes src/gui/' \
  'src/text/paint.h includes <windows.h>' \
  'src/text/monitor_win.cpp includes <windows.h> without a _posix twin' \
  'src/text/tick.cpp:1 includes "extra/…", a folder that is no layer' \
  'src/extra/ has no place among the layers'; do
  grep -q -F -- "$want" <<<"$out" || { echo "not reported: $want"; status=1; }
done
[ "$(grep -c . <<<"$out")" -eq 6 ] || { echo "more than the six offences reported:"; echo "$out"; status=1; }
exit $status
