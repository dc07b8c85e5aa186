#!/usr/bin/env bash
# Keeps the layers of src/: a file includes ("folder/…") only its own folder and the folders
# below it; nothing outside src/gui/ includes src/gui/ (src/main.cpp aside); and no engine file,
# header or source, includes <windows.h> unless it is an operating-system adapter, a *_win.cpp
# with its *_posix.cpp twin beside it. Prints every offence and fails; one line when all is well.
set -uo pipefail

src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

# The layers from the bottom up: each folder may include the folders before it. gui/ is the
# Windows program; resources/ holds no code that includes a folder.
layers="base files net text commands config load search render marks gui"
windows_only="gui resources"

cd "$src" || exit 2
status=0
for dir in */; do
  case " $layers $windows_only " in
    *" ${dir%/} "*) ;;
    *) echo "check-layers: src/$dir has no place among the layers (tools/check-layers.sh)"; status=1 ;;
  esac
done

# The adapters: every *_win.cpp with its *_posix.cpp beside it.
twins=$(find . -name '*_posix.cpp' | sed 's|^\./||; s|_posix\.cpp$|_win.cpp|')

find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
  xargs awk -v layers="$layers" -v twins="$twins" '
    BEGIN {
      n = split(layers, list, " ")
      for (i = 1; i <= n; i++) rank[list[i]] = i
      split(twins, t, "\n")
      for (i in t) twin[t[i]] = 1
    }
    FNR == 1 {
      files++
      own = index(FILENAME, "/") ? substr(FILENAME, 1, index(FILENAME, "/") - 1) : ""
      # src/main.cpp stands above every layer; a folder without a place is reported above.
      judged = own != "" && own != "resources" && (own in rank)
    }
    /^[ \t]*#[ \t]*include[ \t]*"[A-Za-z0-9_]+\// {
      folder = $0
      sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", folder)
      sub(/\/.*/, "", folder)
      if (folder == own) next
      crossing++
      if (!judged) next
      where = "src/" FILENAME ":" FNR
      if (folder == "gui")
        offence(where " includes src/gui/: only the Windows program itself may")
      else if (!(folder in rank))
        offence(where " includes \"" folder "/…\", a folder that is no layer")
      else if (rank[folder] > rank[own])
        offence(where " includes \"" folder "/…\", which stands above " own "/")
    }
    tolower($0) ~ /^[ \t]*#[ \t]*include[ \t]*<windows\.h>/ {
      if (!judged || own == "gui") next
      if (FILENAME ~ /_win\.cpp$/) {
        if (!(FILENAME in twin))
          offence("src/" FILENAME " includes <windows.h> without a _posix twin: window code belongs in src/gui/")
      } else {
        offence("src/" FILENAME " includes <windows.h>: no engine header or source may, but an adapter *_win.cpp with its _posix twin")
      }
    }
    function offence(text) { print "check-layers: " text; bad = 1 }
    END {
      if (!bad) printf "check-layers: %d files, %d includes across folders, each to a layer below\n", files, crossing
      exit bad
    }' || status=1
exit $status
