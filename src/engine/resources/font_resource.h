// TFontResource: one UV rectangle per glyph on a texture of the same database,
// which the header names.
#pragma once

#include "engine/resources/array_resources.h"

class TFontResource : public TArrayResource {
 public:
  static const TResourceClass Class;
  TFontResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TArrayResource(Class, manager, format, size, kind) {}

  // Format, Count, the texture's name (resolved to TextureIndex), then the payload.
  int LoadFromStream(TDStream& stream) override;
  int SaveToStream(TDStream& stream) override;
  void IndexChanged(int32_t event, int32_t index, int32_t oldIndex) override;
  void ResolveLinks(const TResourceManager& previous) override;
  const TResourceClass& GetClass() const override { return Class; }

  // Size div 16 rectangles while loaded.
  const TUVArray& Glyphs() const { return Glyphs_; }

  int32_t TextureIndex = -1;

 protected:
  void AllocatePayload(int32_t size) override { Glyphs_.assign(size_t(size) / 16, TUVRect{}); }
  void ReleasePayload() override { TUVArray().swap(Glyphs_); }
  std::span<uint8_t> PayloadBytes() override {
    return {reinterpret_cast<uint8_t*>(Glyphs_.data()), Glyphs_.size() * sizeof(TUVRect)};
  }

 private:
  TUVArray Glyphs_;
};
