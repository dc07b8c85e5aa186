#!/usr/bin/env bash
# Stops the peers that start.sh started: the state file goes, which ends them, then their pid.
state=$1
pid=$(awk '$1 == "pid" { print $2 }' "$state" 2>/dev/null)
rm -f "$state"
if [ -n "$pid" ]; then
  for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || exit 0
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
fi
exit 0
