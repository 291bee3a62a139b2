#!/usr/bin/env bash
# make soak: the long unattended run. In the sanitizer build (build-sanitize,
# the options of tools/sanitize_env.sh):
#   1. the whole test suite (make sanitize); SOAK_SUITE=0 only builds what
#      the soak runs;
#   2. SOAK_GAMES headless games (default 1000) of rcsim --ai mix in batches,
#      on generated islands of every shape and on the terrains of the levels,
#      of one to three levels with shopping before each: no sanitizer report,
#      every game ending with a winner;
#   3. the saver offscreen with --fixed-step for SOAK_FRAMES frames (default
#      120000, an hour of game time) with --stats: no sanitizer report, its
#      resident memory sampled every few seconds, its median over the last
#      tenth of the run within 10 MB of that over the sixth, and the
#      median of its frame-time spans (--stats) over the last third of the run
#      at most 1.5 times that over the first third;
#   4. the kill test with SOAK_KILL_ROUNDS rounds per file (default 200);
#   5. each fuzz harness for SOAK_FUZZ_SECONDS (default 600) through
#      tools/fuzz.sh, JOBS at a time: no crash, hang or out-of-memory.
# The report goes to standard output and to build-sanitize/soak/report.txt;
# the status is non-zero when any part failed.
set -u
cd "$(dirname "$0")/.."
games=${SOAK_GAMES:-1000}
frames=${SOAK_FRAMES:-120000}
kill_rounds=${SOAK_KILL_ROUNDS:-200}
fuzz_seconds=${SOAK_FUZZ_SECONDS:-600}
out=build-sanitize
work=$out/soak
. tools/sanitize_env.sh
report=()
failed=0
note() { report+=("$*"); echo "soak: $*"; }
fail() { note "FAILED: $1"; failed=1; }
# Lines of sanitizer reports in a log.
reports() { grep -cE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$1"; }
# A number from the JSON text: json_number FILE KEY
json_number() { sed -n "s/.*\"$2\": *\([-0-9.]*\).*/\1/p" "$1" | head -1; }
started=$(date +%s)

# 1. The build and the suite.
# Without the suite, only what the soak runs is built.
targets=""
[ "${SOAK_SUITE:-1}" = 0 ] && targets="rcsim rcssaver rctool data test_kill_write kill_writer"
mkdir -p "$out"
if SANITIZE_TARGETS=$targets tools/sanitize.sh "$out" > "$out/soak-build.log" 2>&1; then
  [ -n "$targets" ] && note "sanitizer build of what the soak runs made; suite not run (SOAK_SUITE=0)" ||
    note "sanitizer build and the whole suite passed"
else
  fail "make sanitize (see $out/soak-build.log)"
  tail -30 "$out/soak-build.log"
  [ -x "$out/rcsim" ] && [ -x "$out/rcssaver" ] || { printf '%s\n' "${report[@]}"; exit 1; }
fi
rm -rf "$work"
mkdir -p "$work"

# 2. Headless games, 25 a batch, islands and level terrains taking turns.
shapes=(SmallIsland LargeIsland Valley Ridge Archipelago TwinPeaks Volcano Mesa Dunes Terraces Fjord Bay)
terrains=("$out"/data/levels/*.map)
played=0 winners=0 timeouts=0 game_reports=0 batch=0 longest=0
# Two weak players far apart can take long over their last duel; a level
# still running after this many ticks (50 minutes of game time) is stuck.
max_ticks=100000
while [ "$played" -lt "$games" ]; do
  count=$((games - played < 25 ? games - played : 25))
  players=$((2 + batch % 5))
  levels=$((1 + batch % 3))
  if [ $((batch % 2)) -eq 0 ] || [ ! -e "${terrains[0]}" ]; then
    where=(--island $((batch + 1)) --shape "${shapes[$((batch / 2 % ${#shapes[@]}))]}")
  else
    where=(--terrain "${terrains[$((batch / 2 % ${#terrains[@]}))]}")
  fi
  log=$work/games_$batch
  "$out/rcsim" --ai mix --json --games "$count" --levels "$levels" --seed $((batch * 1000 + 1)) \
    --players "$players" --max-ticks "$max_ticks" "${where[@]}" > "$log.out" 2> "$log.err"
  status=$?
  found=$(reports "$log.err")
  game_reports=$((game_reports + found))
  won=$(grep -o '"summary": {"games": [0-9]*, "winners": [0-9]*' "$log.out" | sed 's/.*: //')
  if [ "$status" -ne 0 ] || [ -z "$won" ]; then
    fail "rcsim batch $batch (${where[*]}, $players players, $levels levels) ended with status $status; see $log.err"
  fi
  played=$((played + count))
  winners=$((winners + ${won:-0}))
  timeouts=$((timeouts + $(grep -c '"timeout": true' "$log.out")))
  batch_longest=$(grep -o '"longest_game": [0-9]*' "$log.out" | sed 's/.*: //')
  [ "${batch_longest:-0}" -gt "$longest" ] && longest=$batch_longest
  batch=$((batch + 1))
done
note "games: $played played in $batch batches, $winners with a winner, $timeouts timed out (a level over $max_ticks ticks)," \
  "the longest $longest ticks; $game_reports sanitizer reports"
[ "$game_reports" -eq 0 ] || fail "sanitizer reports in the games"
[ "$winners" -eq "$played" ] || fail "$((played - winners)) games ended without a winner"

# 3. The saver, offscreen, sampled for its resident memory.
# The sanitizer's allocator gives free memory back to the system every second,
# so that the resident memory follows what the saver holds.
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LD_PRELOAD=$preload \
  ASAN_OPTIONS=$ASAN_OPTIONS:allocator_release_to_os_interval_ms=1000 \
  "$out/rcssaver" --data "$out/data" --windowed 320x240 --fixed-step --frames "$frames" \
  --stats "$work/saver_stats.json" > "$work/saver.log" 2>&1 &
saver=$!
saver_started=$(date +%s)
while kill -0 "$saver" 2> /dev/null; do
  rss=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$saver/status" 2> /dev/null)
  [ -n "$rss" ] && echo "$(($(date +%s) - saver_started)) $rss" >> "$work/saver_rss.txt"
  sleep 3
done
wait "$saver"
status=$?
minutes=$(awk -v f="$frames" 'BEGIN { printf "%.1f", f * 0.03 / 60 }')
samples=$(wc -l < "$work/saver_rss.txt" 2> /dev/null || echo 0)
# The median of the samples from line $1 to line $2 (kB).
median_rss() { sed -n "$1,$2p" "$work/saver_rss.txt" | cut -d' ' -f2 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] + 0 }'; }
if [ "$samples" -gt 0 ]; then
  # Medians smooth the levels' differences and the sanitizer's quarantine,
  # which takes and gives back memory in large steps. The sanitizer's memory
  # (its quarantine of freed blocks, its shadow) grows over the first games,
  # so the check is the second half of the run: its first tenth against the
  # last. The second tenth is reported too.
  tenth=$(((samples + 9) / 10))
  early=$(median_rss $((tenth + 1)) $((2 * tenth)))
  base=$(median_rss $((5 * tenth + 1)) $((6 * tenth)))
  last=$(median_rss $((samples - tenth + 1)) "$samples")
  peak=$(cut -d' ' -f2 "$work/saver_rss.txt" | sort -n | tail -1)
else
  early=0 base=0 last=0 peak=0
  fail "no resident memory sample of the saver"
fi
stats=$work/saver_stats.json
[ -f "$stats" ] || : > "$stats"
fps_p5=$(json_number "$stats" fps_p5)
p5_ms=$(awk -v f="${fps_p5:-0}" 'BEGIN { if (f > 0) printf "%.1f", 1000 / f; else print "?" }')
# The trend of the frame times: the median span of the last third of the run
# against that of the first third (a median, so that one heavy level does not
# count as a trend).
trend=$(sed -n 's/.*"frame_ms_trend": *\[\(.*\)\].*/\1/p' "$stats" | tr -d ' ')
third_median() { echo "$trend" | tr ',' '\n' | sed -n "$1,$2p" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", NR ? v[int((NR + 1) / 2)] : 0 }'; }
spans=$(echo "$trend" | tr ',' '\n' | grep -c .)
third=$((spans / 3))
trend_first=$(third_median 1 "$third")
trend_last=$(third_median $((spans - third + 1)) "$spans")
saver_reports=$(reports "$work/saver.log")
note "saver: $(json_number "$stats" frames) frames ($minutes minutes of game time) in $(json_number "$stats" wall_seconds) s," \
  "$(json_number "$stats" games_started) games started, $(json_number "$stats" games_finished) finished," \
  "$(json_number "$stats" levels_started) levels; fps mean $(json_number "$stats" fps_mean), 5th percentile" \
  "$fps_p5 ($p5_ms ms a frame); resident memory (medians) $((early / 1024)) MB in the second tenth of the run," \
  "$((base / 1024)) MB in the sixth," \
  "$((last / 1024)) MB in the last, $((peak / 1024)) MB at the peak ($samples samples); frame time (median" \
  "span) $trend_first ms in the first third of the run, $trend_last ms in the last; $saver_reports sanitizer reports"
[ "$status" -eq 0 ] || fail "the saver ended with status $status; see $work/saver.log"
[ "$saver_reports" -eq 0 ] || fail "sanitizer reports in the saver"
awk -v a="$trend_first" -v b="$trend_last" 'BEGIN { exit !(a > 0 && b <= 1.5 * a) }' ||
  fail "the saver's frames grew slower: $trend_first ms in the first third, $trend_last ms in the last"
[ $((last - base)) -le 10240 ] || fail "the saver's resident memory grew by $(((last - base) / 1024)) MB"

# 4. Writers killed at random moments.
RC_KILL_ROUNDS=$kill_rounds "$out/tests/tools/test_kill_write" > "$work/kill.log" 2>&1
status=$?
while read -r line; do note "$line"; done < <(grep '^kill test' "$work/kill.log")
[ "$status" -eq 0 ] || fail "the kill test; see $work/kill.log"

# 5. Every fuzz harness, JOBS of them side by side.
names=$(sed -n 's/^rc_fuzzer(\([a-z_0-9]*\) .*/\1/p' fuzz/*.cmake)
FUZZ_SECONDS=$fuzz_seconds FUZZ_JOBS=${JOBS:-2} FUZZ_LOGS=$work tools/fuzz.sh $names > "$work/fuzz.log" 2>&1
for name in $names; do
  log=$work/fuzz_$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2> /dev/null | tail -1)
  crashed=$(grep -c "^fuzz: crashes found by.* $name\(;\| \)" "$work/fuzz.log")
  note "fuzz $name: ${runs:-0} executions in ${fuzz_seconds} s, $crashed crashes"
  [ -n "$runs" ] && [ "$crashed" -eq 0 ] || fail "fuzz $name found a crash, hang or out-of-memory, or did not run; see $log"
done
note "soak took $((($(date +%s) - started) / 60)) minutes; $([ $failed -eq 0 ] && echo passed || echo FAILED)"
printf '%s\n' "${report[@]}" > "$work/report.txt"
echo
echo "== soak report ($work/report.txt)"
cat "$work/report.txt"
exit $failed
