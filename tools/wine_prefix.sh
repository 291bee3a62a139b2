#!/usr/bin/env bash
# Makes a fresh Wine prefix (the folder given) for the tests of the Windows
# screen saver, on an X server of its own; Wine's Mono and Gecko, which the
# program never uses, are not installed.
set -eu
prefix=$1
rm -rf "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb-run -a wineboot --init
wineserver --wait
test -f "$prefix/system.reg"
