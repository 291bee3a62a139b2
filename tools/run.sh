#!/usr/bin/env bash
# Runs the saver from a build folder on the data set built there: in a window
# on a desktop; without a display offscreen for a few hundred frames, writing
# the last frame into BUILD_DIR/shots/. Usage: tools/run.sh BUILD_DIR [extra options]
set -eu
build="${1:-build}"
shift || true
program="$build/rcssaver"
data="$build/data"
if [ ! -x "$program" ]; then
  echo "run.sh: $program is missing; build first (make build)" >&2
  exit 1
fi
if [ ! -f "$data/rcssaver.rdb" ]; then
  echo "run.sh: the data set $data is missing; build first (make build)" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Running $program in a window; Escape opens the menu, closing the window ends it."
  exec "$program" --data "$data" --windowed "$@"
fi

frames=300
shots="$build/shots"
mkdir -p "$shots"
shot="$shots/saver-$(date +%Y%m%d-%H%M%S).png"
echo "No display: running $program offscreen for $frames frames."
# Without a sound card OpenAL's null output keeps the run quiet.
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" \
  "$program" --data "$data" --windowed 1024x768 --frames "$frames" --screenshot "$shot" "$@"
echo "The last frame is in $shot"
