#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UBSan (any undefined
# behaviour stops the program) and runs the whole test suite, under the
# options of tools/sanitize_env.sh. GL tests draw on Mesa's offscreen driver.
# SANITIZE_TESTS=0 builds without running the suite; SANITIZE_TARGETS builds
# only the targets it lists (and runs no suite).
# Usage: tools/sanitize.sh [build folder]  (default build-sanitize)
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-sanitize}
jobs=${JOBS:-$(nproc)}
# Test discovery runs the test programs during the build, so the options hold there too.
. tools/sanitize_env.sh
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRC_SANITIZE=ON >/dev/null
if [ -n "${SANITIZE_TARGETS:-}" ]; then
  # shellcheck disable=SC2086 # one word per target
  exec cmake --build "$out" -j "$jobs" --target $SANITIZE_TARGETS
fi
cmake --build "$out" -j "$jobs"
[ "${SANITIZE_TESTS:-1}" = 0 ] && exit 0
LD_PRELOAD=$preload ctest --test-dir "$out" --output-on-failure -j "$jobs"
