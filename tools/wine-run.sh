#!/bin/sh
# Runs a Windows program under Wine without Wine's own chatter; CTest's emulator for the mingw builds.
WINEDEBUG=${WINEDEBUG:--all}
export WINEDEBUG
exec wine "$@"
