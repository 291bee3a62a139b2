// TPlane, a flat rectangle whose texture can drift (the sea around an island).
#pragma once

#include <cstdint>

#include "engine/world/item.h"

class TPlaneTesselator;

class TPlane : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  // A grey plane of the default size.
  void CreateMeshes() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Moves the texture on by its speeds, in either direction.
  bool Process() override;

  uint32_t GetColor() const;
  // The mesh is refilled with the colour.
  void SetColor(uint32_t C);
  float GetWidth() const;
  float GetHeight() const;

 private:
  TPlaneTesselator* Mesh() const;
};
