// Where a sound of the game is heard: its level and its side from where it
// happens relative to the camera.
#pragma once

#include <cstdint>

#include "math/matrix.h"
#include "math/vector.h"

struct TSoundPlacement {
  float Gain = 1;   // 0 .. 1, times the sound's own level
  int32_t Pan = 0;  // hundredths of a decibel taken from the far side: < 0 left, > 0 right
};

// For a sound at Where seen through the camera's view matrix (world to
// camera: X right, Y up, Z ahead): full level up to kSoundNear from the
// camera and falling with the distance beyond, never below kSoundFloor; to
// the side by its direction across the view.
inline constexpr float kSoundNear = 20000;
inline constexpr float kSoundFloor = 0.5f;
inline constexpr int32_t kSoundFullSide = 2000;  // the pan of a sound straight to one side
TSoundPlacement PlaceSound(const TMatrix4& View, const TVector3& Where);
