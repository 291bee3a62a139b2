// TDX8Renderer's textures: managed device textures filled level by level,
// partial updates of every level, and release with unbinding.
#include <algorithm>
#include <cstring>

#include "engine/pixels/pixel_format.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/dx8_translation.h"

// The pixels must hold every level back to back, each tightly packed, with sizes halved per level
// down to 1. Example: 8x4 at 4 bytes with 3 levels reads 128, 32 and 8 bytes. Asking for 0 levels
// lets the device make its full chain.
bool TDX8Renderer::CreateTexture(int32_t slot, const uint8_t* pixels) {
  if (!Device_ || slot < 0 || slot >= TextureCount() || !pixels) return false;
  TTextureSlot& target = Textures[size_t(slot)];
  const int32_t bytes = BytesPerPixel(target.Format);
  if (bytes == 0 || target.Width <= 0 || target.Height <= 0 || target.Levels <= 0) return false;

  TTextureId texture = TTextureId::None;
  if (!Succeeded(Device_->CreateTexture(uint32_t(target.Width), uint32_t(target.Height), target.Levels == 1 ? 1 : 0,
                                        0, dx8::DeviceFormat(target.Format), TDevicePool::Managed, texture)))
    return false;

  // Fills only as many levels as both the device made and the slot asked for, then stores that
  // count in the slot.
  const uint32_t levels = std::min(Device_->GetLevelCount(texture), uint32_t(target.Levels));
  int32_t width = target.Width, height = target.Height;
  for (uint32_t level = 0; level < levels; ++level) {
    TLockedRect locked;
    if (!Succeeded(Device_->LockRect(texture, level, locked, 0))) {
      // On a lock failure the new texture is released and the slot is left untouched.
      Device_->ReleaseTexture(texture);
      return false;
    }
    const size_t rowBytes = size_t(width) * size_t(bytes);
    for (int32_t row = 0; row < height; ++row) {
      // Copies row by row because the device pitch can exceed the packed row size.
      std::memcpy(static_cast<uint8_t*>(locked.Bits) + size_t(row) * size_t(locked.Pitch), pixels, rowBytes);
      pixels += rowBytes;
    }
    Device_->UnlockRect(texture, level);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
  }
  target.Texture = uint32_t(texture);
  target.Levels = int32_t(levels);
  return true;
}

// Only 32-bit textures are updated. The pixels hold the whole top level, and the rectangle is in
// top-level coordinates with inclusive right and bottom edges.
bool TDX8Renderer::UpdateTexture(const uint32_t* pixels, int32_t slot, const TRect& rect) {
  if (!Device_ || !pixels || slot < 0 || slot >= TextureCount() || Textures[size_t(slot)].Texture == 0) return false;
  const auto texture = TTextureId(Textures[size_t(slot)].Texture);
  TTextureLevelDesc top;
  if (!Succeeded(Device_->GetLevelDesc(texture, 0, top)) || dx8::FormatBits(uint32_t(top.Format)) != 32) return false;

  TRect area = rect;
  const uint32_t levels = Device_->GetLevelCount(texture);
  for (uint32_t level = 0; level < levels; ++level) {
    TTextureLevelDesc desc;
    TLockedRect locked;
    if (!Succeeded(Device_->GetLevelDesc(texture, level, desc))) return false;
    // A failure here returns false with the earlier levels already updated.
    if (!Succeeded(Device_->LockRect(texture, level, locked, 0))) return false;
    // Rows and columns outside the level are left alone.
    const int32_t right = std::min(area.Right, int32_t(desc.Width) - 1);
    const int32_t bottom = std::min(area.Bottom, int32_t(desc.Height) - 1);
    for (int32_t y = std::max(area.Top, 0); y <= bottom; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.Bits) + size_t(y) * size_t(locked.Pitch));
      const size_t sourceRow = size_t(y) * top.Height / desc.Height * top.Width;
      for (int32_t x = std::max(area.Left, 0); x <= right; ++x)
        row[x] = pixels[sourceRow + size_t(x) * top.Width / desc.Width];
    }
    Device_->UnlockRect(texture, level);
    // The rectangle is halved for the next level to follow the mip sizes.
    area = {area.Left / 2, area.Top / 2, area.Right / 2, area.Bottom / 2};
  }
  return true;
}

void TDX8Renderer::ReleaseTexture(int32_t slot) {
  if (slot < 0 || slot >= TextureCount()) return;
  const auto texture = TTextureId(Textures[size_t(slot)].Texture);
  if (Device_ && texture != TTextureId::None) {
    // Any stage still holding the texture is unbound before the texture is released.
    for (int32_t stage = 0; stage < MaxStages; ++stage)
      if (Device_->GetTexture(uint32_t(stage)) == texture) Device_->SetTexture(uint32_t(stage), TTextureId::None);
    Device_->ReleaseTexture(texture);
  }
  // The base then clears the slot, even when no device texture existed.
  TRenderer::ReleaseTexture(slot);
}
