#!/usr/bin/env bash
# Starts the network test peers in the background for one test run; they end by themselves
# after a bounded time, or when stop.sh removes the state file.
# $1 state file (the ports), $2 folder that http.server serves.
state=$1
root=$2
rm -f "$state" "$state.tmp"
# Debian's python, which has the ftp server library.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
setsid "$python" "$(dirname "$0")/net_servers.py" --state "$state" --root "$root" --lifetime 1200 \
  </dev/null >"$state.log" 2>&1 &
for _ in $(seq 100); do
  [ -s "$state" ] && exit 0
  sleep 0.1
done
echo "the network test servers did not start"
cat "$state.log"
exit 1
