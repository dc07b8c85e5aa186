#!/bin/sh
# Runs a Windows program under Wine without Wine's own chatter; CTest's emulator for the mingw builds.
# A crash of the program itself ends it with its exception code (5 for an access violation). Wine's
# own process dying of a Linux signal is Wine's fault, seen now and then at process exit on a busy
# machine after the program had finished; such a run says nothing of the program, so it runs once
# more, and the second run's outcome stands.
WINEDEBUG=${WINEDEBUG:--all}
export WINEDEBUG
wine "$@"
rc=$?
if [ "$rc" -gt 128 ] && [ "$rc" -le 192 ]; then
  echo "wine-run: Wine itself died of signal $((rc - 128)); running the program once more" >&2
  wine "$@"
  rc=$?
fi
exit "$rc"
