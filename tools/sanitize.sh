#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UBSan (any undefined
# behaviour stops the program) and runs the whole test suite. GL tests draw on
# Mesa's offscreen driver; the driver's own leaks are suppressed by
# tools/lsan_driver.supp, so a leak of ours still fails its test.
# Usage: tools/sanitize.sh [build folder]  (default build-sanitize)
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-sanitize}
jobs=${JOBS:-$(nproc)}
# Test discovery runs the test programs during the build, so the options hold there too.
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan_driver.supp:print_suppressions=0
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRC_SANITIZE=ON >/dev/null
cmake --build "$out" -j "$jobs"
# Mesa unloads its driver when the GL tests close their display, before the leak
# check at exit; preloaded, the driver stays mapped and its leaks keep a library
# name for the suppressions to match.
libs=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
preload=""
for lib in "$libs/libEGL_mesa.so.0" "$libs/dri/swrast_dri.so"; do
  [ -e "$lib" ] && preload="$preload${preload:+:}$lib"
done
LD_PRELOAD=$preload ctest --test-dir "$out" --output-on-failure -j "$jobs"
