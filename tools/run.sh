#!/usr/bin/env bash
# Runs the saver from a build folder: in a window on a desktop; without a display
# offscreen for a few hundred frames. Usage: tools/run.sh BUILD_DIR [extra options]
set -eu
build="${1:-build}"
shift || true
program="$build/rcssaver"
if [ ! -x "$program" ]; then
  echo "run.sh: $program is missing; build first (make build)" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Running $program in a window; close the window to end it."
  exec "$program" --windowed "$@"
fi

frames=300
echo "No display: running $program offscreen for $frames frames."
# The offscreen run is where screenshots of the last frame will be taken
# (--screenshot FILE.png) once the renderer draws.
SDL_VIDEODRIVER=offscreen exec "$program" --windowed --frames "$frames" "$@"
