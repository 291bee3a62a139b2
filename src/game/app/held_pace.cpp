/*
 * StepsAfter gives the total number of steps since a press as a closed-form sum, and THeldControl
 * calls it each frame and returns only the difference from the steps already made.
 */
#include "game/app/held_pace.h"

#include <algorithm>
#include <cmath>
#include <limits>

int64_t THeldPace::StepsAfter(uint32_t Held) const {
  const float repeating = (float(Held) - Delay) / 1000;
  if (repeating < 0) return 1;
  // The pace grows evenly until the top pace, then stays there.
  const float growing = Growth > 0 ? std::clamp((TopRate - StartRate) / Growth, 0.0f, repeating) : 0;
  const float rate = StartRate + Growth * growing;
  // With Delay 500, StartRate 5, Growth 10, TopRate 25 and 3500 ms held: 2 s of growing make 30
  // steps and 1 s at the top rate makes 25, so the result is 56.
  const double steps = double(StartRate) * growing + double(Growth) * growing * growing / 2 +
                       double(std::min(rate, TopRate)) * (repeating - growing);
  return 1 + int64_t(std::floor(steps));
}

int32_t THeldControl::Steps(bool Held, uint32_t Now) {
  if (!Held) {
    Held_ = false;
    Done_ = 0;
    return 0;
  }
  if (!Held_) {
    Since_ = Now;
    Held_ = true;
  }
  const int64_t due = Pace_.StepsAfter(Now - Since_) - Done_;
  Done_ += due;
  return int32_t(std::min<int64_t>(due, std::numeric_limits<int32_t>::max()));
}
