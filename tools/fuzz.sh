#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and UBSan (any
# undefined behaviour stops the harness), then fuzzes each for FUZZ_SECONDS
# (default 60). New inputs go to a scratch copy of the corpus; crashes land in
# fuzz/crashes/<harness>/ to be fixed and committed (`make test` replays them).
# An input running longer than FUZZ_TIMEOUT seconds (default 60) counts as a
# hang, one taking more than 2 GB as out of memory; both are crashes too.
# Every harness runs; the status is non-zero when any of them found a crash, or
# failed without leaving one (it could not start, or libFuzzer refused its
# options): such a run is reported as the error it is, not as a crash.
# FUZZ_JOBS harnesses (default 1) run side by side; with FUZZ_LOGS set, each
# harness writes its output to FUZZ_LOGS/fuzz_<harness>.log (the folder is made).
# Usage: tools/fuzz.sh [harness ...]  (FUZZ_BUILD names the build folder)
set -eu
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
out=${FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B $out -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRC_FUZZ=ON >/dev/null
cmake --build $out --target fuzzers
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in $out/fuzz/fuzz_*; do names+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi
jobs=${FUZZ_JOBS:-1}
# Fuzzes one harness; the status is non-zero when it found a crash.
fuzz_one() {
  local name=$1 work=fuzz/corpus-work/$1
  mkdir -p "$work" "fuzz/crashes/$name"
  cp -n fuzz/corpus/$name/* "$work"/ 2>/dev/null || true
  echo "== fuzzing $name for ${seconds}s"
  $out/fuzz/fuzz_$name "$work" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout="${FUZZ_TIMEOUT:-60}" \
    -artifact_prefix="fuzz/crashes/$name/" -print_final_stats=1
}
# Runs one harness in the background, its output in FUZZ_LOGS when set. When it
# fails it leaves a mark in $marks: crashed/<harness> when it wrote a crash input
# during this run, failed/<harness> when it did not.
if [ -n "${FUZZ_LOGS:-}" ]; then mkdir -p "$FUZZ_LOGS"; fi
marks=$(mktemp -d)
mkdir "$marks/crashed" "$marks/failed"
trap 'rm -rf "$marks"' EXIT
start_one() {
  (
    touch "$marks/$1.start"
    if [ -n "${FUZZ_LOGS:-}" ]; then fuzz_one "$1" > "$FUZZ_LOGS/fuzz_$1.log" 2>&1; else fuzz_one "$1"; fi && exit 0
    if [ -n "$(find "fuzz/crashes/$1" -type f -newer "$marks/$1.start" 2>/dev/null)" ]; then
      touch "$marks/crashed/$1"
    else
      touch "$marks/failed/$1"
    fi
  ) &
}
running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  start_one "$name"
  running=$((running + 1))
done
wait
crashed=$(ls "$marks/crashed")
failed=$(ls "$marks/failed")
if [ -n "$failed" ]; then
  echo "fuzz: error: these harnesses failed without a crash input (they could not run; see" \
    "their output${FUZZ_LOGS:+ in $FUZZ_LOGS}):" $failed >&2
fi
if [ -n "$crashed" ]; then
  echo "fuzz: crashes found by" $crashed"; the inputs are in fuzz/crashes/" >&2
fi
if [ -n "$failed$crashed" ]; then exit 1; fi
