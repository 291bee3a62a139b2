#!/usr/bin/env bash
# Runs every benchmark binary of a build folder and prints medians of 5 runs.
set -eu
build=${1:-build}
shopt -s nullglob
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
       --benchmark_display_aggregates_only=true
done
