// The run statistics of --stats: frames and their times kept by the frame loop in a
// fixed histogram (no allocation per frame), the run counters of the simulation
// (basics/run_counters.h) and the process's memory, summed up as one JSON object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basics/json.h"

class TWindowSystem;

class TRunStats {
 public:
  // Frame times fall into bins 2^(1/64) apart (about 1 %), from 1 µs to 2^30 µs.
  static constexpr int32_t kBinsPerOctave = 64;
  static constexpr int32_t kBins = 30 * kBinsPerOctave;
  // The trend keeps the mean frame time of spans of equal frame counts: spans
  // of kFirstSpanFrames at first, doubled (neighbours merged) whenever
  // kMaxSpans are full, so a run of any length keeps at most 19 of them (and at
  // least 10 from 1,000 frames on).
  static constexpr uint64_t kFirstSpanFrames = 100;
  static constexpr size_t kMaxSpans = 20;

  // The frames start now. The run counters are the program entry's to clear.
  explicit TRunStats(TWindowSystem& system);

  // A frame ended now (its pacing included).
  void EndFrame();

  // frames, wall_seconds, fps_mean, fps_p5 (the rate 95 % of the frames reach),
  // ticks, games_started, games_finished, levels_started, shots, hits, explosions,
  // particles_peak, play_frames, tank_on_screen_share, horizon_share,
  // longest_blank_seconds, explosions_seen_share (what the frames of play
  // showed, kept by the game), rss_peak_mb, rss_end_mb, frame_ms_trend (the
  // mean frame time of each full span, in order), cpu_seconds (the process's
  // CPU time, all threads) and cpu_ms_per_frame; the run ends now.
  TJsonValue Summary() const;
  // The summary, written atomically; false when the file cannot be written.
  bool Write(const std::string& fileName) const;

  uint64_t Frames() const { return Frames_; }

 private:
  void AddToTrend(uint64_t microseconds);

  TWindowSystem& System_;
  uint64_t Start_ = 0;
  uint64_t CpuStart_ = 0;
  uint64_t LastFrameEnd_ = 0;
  uint64_t Frames_ = 0;
  std::vector<uint32_t> FrameTimes_;  // kBins counts
  uint64_t SpanFrames_ = kFirstSpanFrames;
  uint64_t OpenSpanFrames_ = 0;
  uint64_t OpenSpanMicroseconds_ = 0;
  std::vector<uint64_t> Spans_;  // microseconds of each full span
};
