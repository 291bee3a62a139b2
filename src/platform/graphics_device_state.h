// Every state a graphics device holds, with the values a freshly created or
// reset device starts from. Devices keep one; the fake exposes it to tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/graphics_device.h"

struct TDeviceStates {
  std::array<uint32_t, RenderStateCount> Render{};
  std::array<std::array<uint32_t, TextureStageStateCount>, MaxTextureStages> Stages{};
  TDeviceMatrix View = TDeviceMatrix::Identity();
  TDeviceMatrix Projection = TDeviceMatrix::Identity();
  std::array<TDeviceMatrix, 4> World{TDeviceMatrix::Identity(), TDeviceMatrix::Identity(),
                                     TDeviceMatrix::Identity(), TDeviceMatrix::Identity()};
  std::array<TDeviceLight, MaxDeviceLights> Lights{};
  std::array<bool, MaxDeviceLights> LightEnabled{};
  TDeviceMaterial Material;
  TDeviceViewport Viewport;
  std::array<TTextureId, MaxTextureStages> Textures{};
  uint32_t VertexFormat = 0;
  TBufferId StreamBuffer = TBufferId::None;
  uint32_t StreamStride = 0;
  TBufferId IndexBuffer = TBufferId::None;
  uint32_t BaseVertexIndex = 0;

  // The defaults of a new device whose back buffer has the given size.
  void SetDefaults(bool depthBuffer, uint32_t width, uint32_t height);

  uint32_t Get(TRenderState state) const { return Render[static_cast<uint32_t>(state)]; }
  uint32_t Get(uint32_t stage, TTextureStageState state) const {
    return Stages[stage][static_cast<uint32_t>(state)];
  }
  // The matrix slot of a transform kind; nullptr for kinds a device does not keep.
  TDeviceMatrix* Transform(TTransformKind kind);
};

// Whether two plain records (matrices, lights, materials, viewports) hold the
// same bits: a value set again unchanged is recognised as such, and floats are
// compared bit for bit, so a new bit pattern always counts as a change.
template <class TRecord>
bool SameBits(const TRecord& a, const TRecord& b) {
  static_assert(std::is_trivially_copyable_v<TRecord>);
  return std::memcmp(&a, &b, sizeof(TRecord)) == 0;
}

// The light a device uses for a slot that was enabled without being set.
TDeviceLight DefaultDeviceLight();
