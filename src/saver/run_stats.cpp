// Frame-time histogram, percentiles and the --stats file.
#include "saver/run_stats.h"

#include <algorithm>
#include <cmath>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"
#include "basics/run_counters.h"
#include "platform/window_system.h"

namespace {

// To the given number of decimals, as written: 101.1 rather than 101.10000000000001.
double Rounded(double value, int decimals) {
  // Scaling, rounding to a whole number and scaling back: Rounded(101.10000000000001, 1) is
  // round(1011.0000000000001) / 10 = 101.1.
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// Binary megabytes to one decimal: 1572864 bytes give 1.5.
double Megabytes(uint64_t bytes) { return Rounded(double(bytes) / (1024 * 1024), 1); }

TJsonValue Count(uint64_t value) { return TJsonValue(double(value)); }

// A share of a whole, 0 for none.
TJsonValue Share(uint64_t part, uint64_t whole) {
  // Three decimals: 2 of 3 gives 0.667; a whole of 0 gives 0 rather than a division by zero.
  return TJsonValue(whole > 0 ? Rounded(double(part) / double(whole), 3) : 0.0);
}

}  // namespace

TRunStats::TRunStats(TWindowSystem& system) : System_(system), FrameTimes_(size_t(kBins), 0) {
  Start_ = LastFrameEnd_ = System_.GetMicroseconds();
  CpuStart_ = System_.ProcessCpuMicroseconds();
  Spans_.reserve(kMaxSpans);
}

void TRunStats::EndFrame() {
  const uint64_t now = System_.GetMicroseconds();
  // At least 1 microsecond, so the log2 below never sees 0.
  const uint64_t elapsed = std::max<uint64_t>(now - LastFrameEnd_, 1);
  LastFrameEnd_ = now;
  ++Frames_;
  // The bins are logarithmic, kBinsPerOctave to each doubling of the frame time: 16384
  // microseconds, log2 14, falls in bin 14 * kBinsPerOctave, truncated; the clamp folds
  // out-of-range times into the end bins.
  const auto bin = int32_t(std::log2(double(elapsed)) * kBinsPerOctave);
  ++FrameTimes_[size_t(std::clamp(bin, 0, kBins - 1))];
  AddToTrend(elapsed);
}

void TRunStats::AddToTrend(uint64_t microseconds) {
  OpenSpanMicroseconds_ += microseconds;
  // Each stored span sums SpanFrames_ frames; the frames of a span not yet full are left out of
  // the trend.
  if (++OpenSpanFrames_ < SpanFrames_) return;
  Spans_.push_back(OpenSpanMicroseconds_);
  OpenSpanFrames_ = OpenSpanMicroseconds_ = 0;
  if (Spans_.size() < kMaxSpans) return;
  // When the spans fill up, neighbours merge in place into half as many of twice the length, so
  // the trend covers the whole run in at most kMaxSpans entries; writing index i only after
  // reading 2i and 2i + 1 never overwrites a span still to be read.
  for (size_t i = 0; i < kMaxSpans / 2; ++i) Spans_[i] = Spans_[2 * i] + Spans_[2 * i + 1];
  Spans_.resize(kMaxSpans / 2);
  SpanFrames_ *= 2;
}

TJsonValue TRunStats::Summary() const {
  const double seconds = double(System_.GetMicroseconds() - Start_) / 1e6;
  // The 95th percentile of the frame times, at its bin's middle.
  double p5 = 0;
  // The frame count rounded up to 95 percent: 10 frames want all 10, 100 frames want 95.
  const uint64_t wanted = (Frames_ * 95 + 99) / 100;
  uint64_t counted = 0;
  for (int32_t bin = 0; bin < kBins && Frames_ > 0; ++bin) {
    counted += FrameTimes_[size_t(bin)];
    if (counted < wanted) continue;
    // The bin's middle time, 2 to the power (bin + 0.5) / kBinsPerOctave microseconds, turned into
    // frames a second; 5 percent of frames run slower than this rate, hence fps_p5.
    p5 = 1e6 / std::exp2((bin + 0.5) / kBinsPerOctave);
    break;
  }
  const TMemoryUse memory = System_.MemoryUse();
  TJsonValue summary = TJsonValue::Object();
  summary.Set("frames", Count(Frames_));
  summary.Set("wall_seconds", Rounded(seconds, 3));
  summary.Set("fps_mean", seconds > 0 ? Rounded(double(Frames_) / seconds, 2) : 0.0);
  summary.Set("fps_p5", Rounded(p5, 2));
  summary.Set("ticks", Count(RunCounters.Ticks));
  summary.Set("games_started", Count(RunCounters.GamesStarted));
  summary.Set("games_finished", Count(RunCounters.GamesFinished));
  summary.Set("levels_started", Count(RunCounters.LevelsStarted));
  summary.Set("shots", Count(RunCounters.Shots));
  summary.Set("hits", Count(RunCounters.Hits));
  summary.Set("explosions", Count(RunCounters.Explosions));
  summary.Set("particles_peak", Count(RunCounters.ParticlesPeak));
  summary.Set("play_frames", Count(RunCounters.PlayFrames));
  summary.Set("tank_on_screen_share", Share(RunCounters.TankShownFrames, RunCounters.PlayFrames));
  summary.Set("horizon_share", Share(RunCounters.HorizonFrames, RunCounters.PlayFrames));
  summary.Set("longest_blank_seconds", Rounded(double(RunCounters.LongestBlankMs) / 1000, 2));
  summary.Set("explosions_seen_share", Share(RunCounters.ExplosionsSeen, RunCounters.ExplosionsJudged));
  // The peak is taken as at least the current use.
  summary.Set("rss_peak_mb", Megabytes(std::max(memory.PeakResidentBytes, memory.ResidentBytes)));
  summary.Set("rss_end_mb", Megabytes(memory.ResidentBytes));
  TJsonValue trend = TJsonValue::Array();
  // Each span as milliseconds per frame: its sum divided by SpanFrames_ and by 1000.
  for (uint64_t span : Spans_) trend.Append(Rounded(double(span) / double(SpanFrames_) / 1000, 3));
  summary.Set("frame_ms_trend", std::move(trend));
  const double cpuMs = double(System_.ProcessCpuMicroseconds() - CpuStart_) / 1000;
  summary.Set("cpu_seconds", Rounded(cpuMs / 1000, 3));
  // No frames gives 0 rather than a division by zero.
  summary.Set("cpu_ms_per_frame", Frames_ > 0 ? Rounded(cpuMs / double(Frames_), 2) : 0.0);
  return summary;
}

bool TRunStats::Write(const std::string& fileName) const {
  const std::string text = WriteJson(Summary());
  const int status = WriteFileAtomically(fileName, [&text](TDStream& stream) {
    return stream.Write(text.data(), int32_t(text.size()));
  });
  // True only when WriteFileAtomically reports kStatusOk.
  return status == kStatusOk;
}
