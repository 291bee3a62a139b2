// TParticle, one live sprite of a particle system: where it is, how it moves,
// its size, colour, age and rotation. Ages and angles are integers so that a
// tick's update is a handful of additions.
#pragma once

#include <cstdint>

#include "math/vector.h"

struct TParticle {
  TVector3 Position;  // relative to the mesh's Offset
  TVector3 Velocity;  // added to Position every tick
  float Size;         // edge length before perspective division
  float Spin;         // decaying rotation speed of the spinning smokes; 1 otherwise
  float BaseSize;     // size at birth, the reference for growing and shrinking
  uint32_t Color;     // renderer byte order, alpha in bits 24-31
  uint32_t Age;       // ticks lived
  uint32_t Lifetime;  // ticks to live
  int32_t Angle;      // degrees, within a turn (-359 .. 359)
  int32_t AngularSpeed;
};

// Angle turned by Degrees, kept within a turn, as whole turns draw the same:
// no speed read from data takes it out of the integers.
inline int32_t TurnedAngle(int32_t Angle, int32_t Degrees) { return (Angle % 360 + Degrees % 360) % 360; }
