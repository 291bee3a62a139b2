#!/usr/bin/env bash
# Runs the saver and two GL hacks of XScreenSaver (crackberg and atlantis, from
# Debian's xscreensaver-gl-extra and xscreensaver-gl) one after another on one
# Xvfb, each alone, and prints their frame rate and CPU use side by side:
# frames counted at the buffer swap, CPU time from /proc, medians of the runs.
#   tools/bench_peers.sh [--build DIR] [--size WxH] [--warmup S] [--seconds S] [--runs N]
set -eu
build=build size=1024x768 warmup=4 seconds=20 runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
hacks=/usr/libexec/xscreensaver
for hack in crackberg atlantis; do
  [ -x "$hacks/$hack" ] || { echo "$hacks/$hack is missing: tools/install-deps.sh --bench-peers" >&2; exit 1; }
done
[ -x "$build/rcssaver" ] || { echo "$build/rcssaver is missing: build it first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$build/data" "$work/data"  # the saver keeps its settings file beside its data
cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$(dirname "$0")/bench_peers/swap_counter.c" -ldl

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=$display
unset SDL_VIDEODRIVER XSCREENSAVER_WINDOW

saver="$build/rcssaver --data $work/data -root"
programs=(
  "rcssaver -root, default pacing|$saver"
  "rcssaver -root --max-fps 0|$saver --max-fps 0"
  "crackberg, default|$hacks/crackberg -root"
  "crackberg -delay 0|$hacks/crackberg -root -delay 0"
  "atlantis, default|$hacks/atlantis -root"
)
ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }
frames() { local n; n=$(od -An -tu8 -N8 "$1" 2>/dev/null | tr -d ' '); echo "${n:-0}"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# One run of a program: "first_frame_s fps cpu_s_per_s cpu_ms_per_frame"; the
# measured span starts after the warm-up and after the first frame (waited for
# up to 60 s); a program that ends before the span does gives "- - - -".
measure() {
  local command=$1 count="$work/count" start pid first="" t0 f0 c0 t1 f1 c1
  rm -f "$count"
  start=$(now)
  SWAP_COUNT_FILE=$count LD_PRELOAD=$work/swap_counter.so $command >/dev/null 2>&1 &
  pid=$!
  while [ -z "$first" ] && kill -0 "$pid" 2>/dev/null; do
    if [ "$(frames "$count")" -gt 0 ]; then first=$(since "$start"); break; fi
    awk -v t="$(since "$start")" 'BEGIN { exit !(t > 60) }' && break
    sleep 0.01
  done
  sleep "$(awk -v t="$(since "$start")" -v w="$warmup" 'BEGIN { print (w > t ? w - t : 0) }')"
  t0=$(now); f0=$(frames "$count"); c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(now); f1=$(frames "$count"); c1=$(cpu_ticks "$pid")
  if ! kill -0 "$pid" 2>/dev/null || [ -z "$first" ]; then
    echo "$command ended or drew nothing: run left out" >&2
    wait "$pid" 2>/dev/null || true
    echo "- - - -"
    return
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$first $t0 $t1 $f0 $f1 $c0 $c1" | awk -v hz="$ticks" '{
    wall = $3 - $2; n = $5 - $4; cpu = ($7 - $6) / hz
    printf "%.2f %.1f %.2f %.1f\n", $1, n / wall, cpu / wall, (n > 0 ? cpu * 1000 / n : 0) }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "Xvfb $size, each program alone: ${warmup} s warm-up, then ${seconds} s measured; medians of $runs runs"
echo
echo "| program | fps | CPU s/s | CPU ms a frame | first frame s |"
echo "|---|---|---|---|---|"
for entry in "${programs[@]}"; do
  label=${entry%%|*} command=${entry#*|}
  : >"$work/runs"
  for _ in $(seq "$runs"); do measure "$command" >>"$work/runs"; done
  column() { awk -v c="$1" '$c != "-" { print $c }' "$work/runs" | median; }
  echo "| $label | $(column 2) | $(column 3) | $(column 4) | $(column 1) |"
done
