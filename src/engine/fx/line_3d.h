// T3DLine, a thick line between two points of the world drawn as a ribbon
// that faces the screen (laser beams), and its mesh T3DLineMesh.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/world/item.h"
#include "engine/world/tesselator.h"
#include "math/vector.h"

namespace line_property {
inline constexpr std::string_view DX = "DX";
inline constexpr std::string_view DY = "DY";
inline constexpr std::string_view DZ = "DZ";
inline constexpr std::string_view Color1 = "Color 1";
inline constexpr std::string_view Color2 = "Color 2";
inline constexpr std::string_view Size = "Size";
}  // namespace line_property

class T3DLineMesh : public TTesselator {
 public:
  // Lines nearer than this (in projected depth) are cut there.
  static constexpr float kNearClip = 1000;

  T3DLineMesh();

  virtual void SetLine(const TVector4& Start, const TVector4& End, uint32_t Color1, uint32_t Color2, float Size);

  int32_t GetVertexCount() override { return 4; }
  // The ribbon between the projected ends, cut at the near depth; nothing when
  // the whole line is nearer, or when it has no length on the screen.
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  float Size = 20000;  // half the ribbon's width times W, in pixels
  uint32_t Color1 = 0x80808080, Color2 = 0x80808080;  // renderer byte order; start, end
  TVector4 LineStart{0, 0, 0, 1}, LineEnd{0, 0, 0, 1};
};

class T3DLine : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  // The mesh and an additive pass without depth writes; drawn after the scene.
  void CreateDefaults() override;
  void CreateMeshes() override;
  // The line follows the item.
  void SetOrientation(const TQuaternion& Q) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  // The mesh's line from the item's origin to Delta, both in the world.
  virtual void UpdateLine(uint32_t Color1, uint32_t Color2, float Size);
  // The end, relative to the start.
  virtual void SetDelta(const TVector3& V);

  T3DLineMesh* Mesh() const;

  TVector3 Delta{0, 0, 1000};
};
