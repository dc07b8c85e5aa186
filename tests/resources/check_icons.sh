#!/usr/bin/env bash
# The committed icon and cursor are what tools/make-icons.sh draws.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$top/tools/make-icons.sh" "$tmp"
status=0
for f in bview.ico cwlock.cur; do
  cmp -s "$tmp/$f" "$top/src/resources/$f" || { echo "src/resources/$f differs from tools/make-icons.sh"; status=1; }
done
exit $status
