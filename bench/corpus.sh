#!/usr/bin/env bash
# Builds the benchmark corpus: copies of this system's C headers and package documentation
# (regular files only; links are dropped), so that every figure of compare.sh can be made again.
# Usage: bench/corpus.sh DEST [SOURCE...]   (sources default to /usr/include /usr/share/doc)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: bench/corpus.sh DEST [SOURCE...]" >&2; exit 2; }
dest=$1; shift
[ $# -gt 0 ] || set -- /usr/include /usr/share/doc
mkdir -p "$dest"
for src in "$@"; do
  [ -d "$src" ] || { echo "no folder: $src" >&2; exit 1; }
  name=$(basename "$src")
  # Each source under a folder of its own name; only readable regular files are copied.
  mkdir -p "$dest/$name"
  target=$(cd "$dest/$name" && pwd)
  (cd "$src" && find . -type f -readable -print0 | xargs -0 -r cp --parents -t "$target")
done
files=$(find "$dest" -type f | wc -l)
bytes=$(du -sb "$dest" | cut -f1)
echo "corpus: $dest, $files files, $bytes bytes"
