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
  int32_t Angle;      // degrees
  int32_t AngularSpeed;
};
