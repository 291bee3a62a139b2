// Keeps the frame loop to a frame rate by sleeping until each frame's deadline.
#pragma once

#include <cstdint>

class TWindowSystem;

class TFramePacer {
 public:
  // The first frame starts now. framesPerSecond 0 (or less) paces nothing; a limit
  // comes no closer than shortestPeriod microseconds between frames.
  TFramePacer(TWindowSystem& system, int32_t framesPerSecond, uint64_t shortestPeriod = 0);

  // Called when a frame is done: sleeps until the next frame's deadline, one period
  // after the last one, so that the rate holds on average even though each sleep
  // wakes a little late. A frame that ends more than a period past its deadline
  // starts the deadlines afresh rather than hurrying the next frames.
  void EndFrame();

  uint64_t PeriodMicroseconds() const { return Period_; }

 private:
  TWindowSystem& System_;
  uint64_t Period_ = 0;
  uint64_t Deadline_ = 0;  // when the current frame was due to start
};
