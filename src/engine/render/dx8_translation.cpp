// Translation tables of the Direct3D-style back end.
#include "engine/render/dx8_translation.h"

#include <array>

#include "math/light.h"

namespace dx8 {
namespace {

// Indexed by engine pixel format.
constexpr std::array<uint32_t, 28> kDeviceFormats = {0,  20, 21, 22, 23, 24, 25, 26, 28, 30, 40, 41, 50, 51,
                                                     52, 60, 61, 62, 63, 64, 65, 70, 71, 73, 75, 80, 77, 79};

// Position kind plus normal, diffuse and specular as vertex format bits 0..3 say.
constexpr std::array<uint32_t, 16> kFvfTable = {2,   4,   18,  20,  66,  68,  82,  84,
                                                130, 132, 146, 148, 194, 196, 210, 212};

constexpr std::array<uint32_t, 4> kTexCoordGeneration = {TexCoordGen::PassThrough, TexCoordGen::CameraSpaceNormal,
                                                         TexCoordGen::CameraSpacePosition,
                                                         TexCoordGen::CameraSpaceReflection};

constexpr std::array<uint32_t, 3> kLockFlags = {0, DeviceLock::Discard, DeviceLock::NoOverwrite};

// n -> n + 1 for the tables that shift the engine's zero-based values.
constexpr uint32_t Shifted(int32_t value) { return uint32_t(value) + 1; }

}  // namespace

TDeviceFormat DeviceFormat(int32_t pixelFormat) {
  // Formats outside the table map to Unknown.
  if (pixelFormat < 0 || size_t(pixelFormat) >= kDeviceFormats.size()) return TDeviceFormat::Unknown;
  return TDeviceFormat(kDeviceFormats[size_t(pixelFormat)]);
}

int32_t EngineFormat(TDeviceFormat format) {
  // The search starts at 1, so entry 0 never matches and 0 also means not found. The first
  // matching entry wins.
  for (size_t index = 1; index < kDeviceFormats.size(); ++index)
    if (kDeviceFormats[index] == uint32_t(format)) return int32_t(index);
  return 0;
}

int32_t FormatBits(uint32_t deviceFormat) {
  switch (deviceFormat) {
    case 20: return 24;
    case 21: case 22: return 32;
    case 23: case 25: case 26: case 29: case 30: case 40: case 51: return 16;
    case 24: return 15;
    case 27: case 28: case 41: case 50: case 52: return 8;
    default: return 0;
  }
}

uint32_t VertexFormatCode(TVertexFormat format) {
  // The low 4 bits pick the table entry, and bits 8..15 are added unchanged. Example: 0x0105 gives
  // kFvfTable[5] + 0x100 = 324.
  uint32_t code = kFvfTable[format & 0xF] + (format & 0xFF00);
  const uint32_t weights = VertexWeights(format);
  // One to five weights replace the table's position bits. Example: 3 weights give XyzB1 + 4. Zero
  // weights or more than five keep the table's position code.
  if (weights >= 1 && weights <= 5) code = (code & ~VertexBits::PositionMask) | (VertexBits::XyzB1 + 2 * (weights - 1));
  return code;
}

// Shifted turns the engine's zero-based values into the device's one-based ones, so mode 0 becomes
// 1. Blend, Filter, Fill and Shade pass through unchanged.
TCull Cull(int32_t mode) { return TCull(Shifted(mode)); }
TCompare Compare(int32_t func) { return TCompare(Shifted(func)); }
TBlendOp BlendOp(int32_t op) { return TBlendOp(Shifted(op)); }
TBlend Blend(int32_t factor) { return TBlend(uint32_t(factor)); }
TTextureOp TextureOp(int32_t op) { return TTextureOp(Shifted(op)); }
TTextureAddress Address(int32_t mode) { return TTextureAddress(Shifted(mode)); }
TTextureFilter Filter(int32_t filter) { return TTextureFilter(uint32_t(filter)); }
TFillMode Fill(int32_t mode) { return TFillMode(uint32_t(mode)); }
TShadeMode Shade(int32_t mode) { return TShadeMode(uint32_t(mode)); }

uint32_t TexCoordIndex(int32_t index) {
  const uint32_t generation = uint32_t(index) >> 8 & 0xFF;
  const uint32_t set = uint32_t(index) & 0xFF;
  // Example: 0x0203 gives set 3 with generation 2, CameraSpacePosition. Generations of 4 and above
  // add nothing.
  return set | (generation < kTexCoordGeneration.size() ? kTexCoordGeneration[generation] : 0);
}

uint32_t LockFlags(int32_t lockMode) {
  // Modes 0, 1 and 2 give no flag, Discard and NoOverwrite; any other mode gives 0.
  return lockMode >= 0 && size_t(lockMode) < kLockFlags.size() ? kLockFlags[size_t(lockMode)] : 0;
}

TDeviceColor DeviceColor(const TColorValue& color) { return {color.R, color.G, color.B, color.A}; }

TDeviceLight DeviceLight(const TLight& light) {
  TDeviceLight device;
  switch (light.Kind) {
    case lkPoint: device.Kind = TDeviceLightKind::Point; break;
    case lkSpot: device.Kind = TDeviceLightKind::Spot; break;
    // Any kind other than point or spot becomes directional.
    default: device.Kind = TDeviceLightKind::Directional; break;
  }
  auto vector = [](const TVector3& v) { return TDeviceVector{v.X, v.Y, v.Z}; };
  device.Diffuse = DeviceColor(light.Diffuse);
  device.Specular = DeviceColor(light.Specular);
  device.Ambient = DeviceColor(light.Ambient);
  device.Position = vector(light.Position);
  device.Direction = vector(light.Direction);
  device.Range = light.Range;
  device.Falloff = light.Falloff;
  device.Attenuation0 = light.Attenuation0;
  device.Attenuation1 = light.Attenuation1;
  device.Attenuation2 = light.Attenuation2;
  device.Theta = light.Theta;
  device.Phi = light.Phi;
  return device;
}

}  // namespace dx8
