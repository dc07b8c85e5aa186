#!/usr/bin/env bash
# The committed icon sheets and help pictures are what tools/make-images.sh draws from the
# sprite table and the pictograms.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$top/tools/make-images.sh" "$tmp" >/dev/null
status=0
for f in "$tmp"/*.png "$tmp"/*.jpg; do
  name=$(basename "$f")
  cmp -s "$f" "$top/src/resources/images/$name" ||
    { echo "src/resources/images/$name differs from tools/make-images.sh"; status=1; }
done
exit $status
