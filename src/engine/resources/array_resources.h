// Resource kinds whose header is a format code and an element count: vertex
// and index arrays, UV tables, sounds, texts, item scripts, paths and the
// character maps of fonts.
#pragma once

#include <string>

#include "engine/resources/resource.h"
#include "math/uv_array.h"

// Format is a vertex format for vertex arrays; Count the number of elements.
class TArrayResource : public TResource {
 public:
  static const TResourceClass Class;
  TArrayResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TResource(Class, manager, format, size, kind) {}

  int LoadFromStream(TDStream& stream) override;
  int SaveToStream(TDStream& stream) override;
  const TResourceClass& GetClass() const override { return Class; }

  int32_t Count = 0;

 protected:
  TArrayResource(const TResourceClass& resourceClass, TResourceManager* manager, int32_t format,
                 int32_t size, int32_t kind)
      : TResource(resourceClass, manager, format, size, kind) {}
};

// Raw samples; Format is a TAudioFormat.
class TAudioResource : public TArrayResource {
 public:
  static const TResourceClass Class;
  TAudioResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TArrayResource(Class, manager, format, size, kind) {}
  const TResourceClass& GetClass() const override { return Class; }
};

class TPathResource : public TArrayResource {
 public:
  static const TResourceClass Class;
  TPathResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TArrayResource(Class, manager, format, size, kind) {}
  const TResourceClass& GetClass() const override { return Class; }
};

// Text bytes.
class TTextResource : public TArrayResource {
 public:
  static const TResourceClass Class;
  TTextResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TArrayResource(Class, manager, format, size, kind) {}
  const TResourceClass& GetClass() const override { return Class; }

  // The payload as text (empty without one); Count becomes Size.
  std::string GetText();

 protected:
  TTextResource(const TResourceClass& resourceClass, TResourceManager* manager, int32_t format,
                int32_t size, int32_t kind)
      : TArrayResource(resourceClass, manager, format, size, kind) {}
};

// A text holding an item script.
class TScriptResource : public TTextResource {
 public:
  static const TResourceClass Class;
  TScriptResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TTextResource(Class, manager, format, size, kind) {}
  const TResourceClass& GetClass() const override { return Class; }
};

// Entry c of the map is the glyph index of character code c.
class TCharMapResource : public TArrayResource {
 public:
  static const TResourceClass Class;
  TCharMapResource(TResourceManager* manager, int32_t format, int32_t size, int32_t kind)
      : TArrayResource(Class, manager, format, size, kind) {}
  const TResourceClass& GetClass() const override { return Class; }

  // Size div 4 entries while loaded.
  const TCharMap& Map() const { return Map_; }

 protected:
  void AllocatePayload(int32_t size) override { Map_.assign(size_t(size) / 4, 0); }
  void ReleasePayload() override { TCharMap().swap(Map_); }
  std::span<uint8_t> PayloadBytes() override {
    return {reinterpret_cast<uint8_t*>(Map_.data()), Map_.size() * 4};
  }

 private:
  TCharMap Map_;
};
