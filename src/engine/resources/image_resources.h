// Pixel resources: TImageResource (format, width, height) and
// TTextureResource, an image the renderer turns into a texture.
#pragma once

#include "engine/resources/resource.h"

// An image whose header is format, width and height; LoadTexture refuses one whose payload is
// smaller than Width x Height x bytes per pixel.
class TImageResource : public TResource {
 public:
  static const TResourceClass Class;
  TImageResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TResource(Class, manager, format, size, kind) {}

  int LoadFromStream(TDStream& stream) override;
  int SaveToStream(TDStream& stream) override;
  void IndexChanged(int32_t event, int32_t index, int32_t oldIndex) override;
  const TResourceClass& GetClass() const override { return Class; }

  int32_t Width = 0;
  int32_t Height = 0;
  // Set to -1 when its entry is removed, and follows that entry when it moves.
  int32_t Link = -1;  // a database index; never stored

 protected:
  TImageResource(const TResourceClass& resourceClass, TResourceManager* manager, int32_t format,
                 int32_t size, int32_t kind)
      : TResource(resourceClass, manager, format, size, kind) {}
};

// Reserved is carried through load and save as a fourth header field, which makes the header 16
// bytes rather than the image's 12.
class TTextureResource : public TImageResource {
 public:
  static const TResourceClass Class;
  TTextureResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TImageResource(Class, manager, format, size, kind) {}

  int LoadFromStream(TDStream& stream) override;
  int SaveToStream(TDStream& stream) override;
  const TResourceClass& GetClass() const override { return Class; }

  int32_t Reserved = 0;
};
