// Frame pacing on the window system's microsecond clock.
#include "saver/frame_pacer.h"

#include <algorithm>

#include "platform/window_system.h"

// 60 frames a second gives a period of 1000000 / 60 = 16666 microseconds, raised to shortestPeriod
// when that is longer.
TFramePacer::TFramePacer(TWindowSystem& system, int32_t framesPerSecond, uint64_t shortestPeriod)
    : System_(system),
      Period_(framesPerSecond > 0 ? std::max(1000000 / uint64_t(framesPerSecond), shortestPeriod) : 0) {
  if (Period_ > 0) Deadline_ = System_.GetMicroseconds();
}

void TFramePacer::EndFrame() {
  if (Period_ == 0) return;
  Deadline_ += Period_;
  const uint64_t now = System_.GetMicroseconds();
  // A frame late by up to one period keeps its deadline, so the next sleep is shorter.
  if (now < Deadline_)
    System_.SleepUntil(Deadline_);
  else if (now - Deadline_ > Period_)
    Deadline_ = now;
}
