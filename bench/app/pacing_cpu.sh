#!/usr/bin/env bash
# Frame rate and processor use of the saver on the current X display, for each
# frame-rate limit given: frames a second from --stats, and processor seconds per
# wall second measured from /proc once start-up is over. Prints one line per run.
#   DISPLAY=:77 bench/app/pacing_cpu.sh [BUILD] [SECONDS] [RUNS] [LIMIT ...]
#   (defaults: build 20 5 60 0; a limit "default" runs without --max-fps)
set -eu
build=${1:-build}
seconds=${2:-20}
runs=${3:-5}
shift $(( $# < 3 ? $# : 3 ))
limits=("$@")
[ ${#limits[@]} -eq 0 ] && limits=(default 0)
settle=3  # seconds of start-up left out of the processor figure
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/data" "$work/data"
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
for limit in "${limits[@]}"; do
  option=()
  [ "$limit" != default ] && option=(--max-fps "$limit")
  for run in $(seq "$runs"); do
    "$build/rcssaver" --data "$work/data" --windowed 1024x768 "${option[@]}" \
      --stats "$work/stats.json" > "$work/out.txt" 2>&1 &
    pid=$!
    sleep "$settle"
    first=$(cpu_ticks "$pid")
    sleep $((seconds - settle))
    last=$(cpu_ticks "$pid")
    kill -TERM "$pid"
    wait "$pid" || { cat "$work/out.txt" >&2; exit 1; }
    fps=$(sed -n 's/.*"fps_mean": *\([0-9.]*\).*/\1/p' "$work/stats.json")
    p5=$(sed -n 's/.*"fps_p5": *\([0-9.]*\).*/\1/p' "$work/stats.json")
    awk -v l="$limit" -v r="$run" -v f="$fps" -v p="$p5" -v c=$((last - first)) -v t="$ticks" \
        -v s=$((seconds - settle)) \
        'BEGIN { printf "max-fps %s run %s: fps_mean %s fps_p5 %s cpu %.3f s/s\n", l, r, f, p, c / t / s }'
  done
done
