#!/usr/bin/env bash
# Runs every benchmark binary of a build folder and prints medians of 5 runs.
set -eu
build=${1:-build}
shopt -s nullglob
# The GL benchmarks need a context: without a display, render offscreen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
fi
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
       --benchmark_display_aggregates_only=true
done
