#!/usr/bin/env bash
# Resident memory of the program on the offscreen GL context, after a short run and
# after a long one (--stats rss_end_mb): the long run should hold no more than the
# short one plus a little.
#   bench/app/offscreen_memory.sh [BUILD] [FRAMES] [WxH]   (defaults: build 10000 320x240)
set -eu
build=${1:-build}
frames=${2:-10000}
size=${3:-320x240}
short=300
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/data" "$work/data"
rss_end() {
  SDL_VIDEODRIVER=offscreen "$build/rcssaver" --data "$work/data" --windowed "$size" --frames "$1" \
    --fixed-step --seed 1 --max-fps 0 --stats "$work/stats.json" > "$work/out.txt" 2>&1 ||
    { cat "$work/out.txt" >&2; exit 1; }
  sed -n 's/.*"rss_end_mb": *\([0-9.]*\).*/\1/p' "$work/stats.json"
}
after_short=$(rss_end "$short")
after_long=$(rss_end "$frames")
echo "resident MB after $short frames: $after_short; after $frames frames: $after_long" \
     "(growth $(awk "BEGIN { print $after_long - $after_short }") MB, at $size)"
