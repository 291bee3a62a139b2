// THeldPace: how far a held key or button moves a value. One step at the press,
// so that a tap moves it by exactly one; after a short wait it repeats at a pace
// that grows the longer it is held, up to a top pace, so that a long way is
// quick and a person can still let go where they want.
#pragma once

#include <cstdint>

struct THeldPace {
  float Delay;      // ms from the press to the first repeat
  float StartRate;  // steps per second when the repeats start
  float Growth;     // steps per second added each second of holding
  float TopRate;    // steps per second at most

  // The steps made in all from the press until Held ms later; 1 at the press.
  int64_t StepsAfter(uint32_t Held) const;
};

// Steps a held control makes frame by frame: the steps due since the last frame.
class THeldControl {
 public:
  explicit THeldControl(const THeldPace& Pace) : Pace_(Pace) {}
  // The steps to make at time Now (ms) for a control held (or not) now.
  int32_t Steps(bool Held, uint32_t Now);
  // Whether it was held at the last frame: a button released since has made its
  // steps already; one pressed and released between two frames has not.
  bool WasHeld() const { return Held_; }

 private:
  THeldPace Pace_;
  bool Held_ = false;
  uint32_t Since_ = 0;
  int64_t Done_ = 0;
};
