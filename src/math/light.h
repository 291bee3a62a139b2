// TLight, the light record kept by the world and stored verbatim (120 bytes,
// little-endian) in scene files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "math/color.h"
#include "math/vector.h"

enum TLightKind : int32_t { lkDirectional = 0, lkPoint = 1, lkSpot = 4 };

struct TLight {
  int32_t Kind;  // a TLightKind value
  TColorValue Diffuse;
  TColorValue Specular;
  TColorValue Ambient;
  TVector3 Position;
  TVector3 Reference;  // only the height map's software lighting reads it
  TVector3 Direction;
  float Range;
  float Falloff;
  float Attenuation0;
  float Attenuation1;
  float Attenuation2;
  float Theta;
  float Phi;
  uint32_t Enabled;  // the lowest byte is the boolean; 0 is off
};

inline constexpr size_t kLightRecordSize = 120;
static_assert(sizeof(TLight) == kLightRecordSize);
static_assert(offsetof(TLight, Diffuse) == 4 && offsetof(TLight, Specular) == 20 &&
              offsetof(TLight, Ambient) == 36 && offsetof(TLight, Position) == 52 &&
              offsetof(TLight, Reference) == 64 && offsetof(TLight, Direction) == 76 &&
              offsetof(TLight, Range) == 88 && offsetof(TLight, Attenuation0) == 96 &&
              offsetof(TLight, Theta) == 108 && offsetof(TLight, Enabled) == 116);

using TLightRecord = std::array<uint8_t, kLightRecordSize>;

inline bool LightEnabled(const TLight& Light) { return (Light.Enabled & 0xFF) != 0; }

// Fills Light for a light of colour (R, G, B) at or along V; Reference, Theta and Phi
// keep their values, so start from a zeroed record.
void MakeLight(int32_t Kind, const TVector3& V, TLight& Light, float R, float G, float B, float Range);

// The record's little-endian bytes, field by field in declaration order.
TLight LightFromBytes(const TLightRecord& Bytes);
TLightRecord LightToBytes(const TLight& Light);
