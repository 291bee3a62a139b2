// TSmokeTrace, a puff of smoke left along a path that grows and fades and
// then asks the world to remove it; its mesh TSmokeTraceMesh is a billboard
// that carries the trace's life counter and fading state.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/fx/billboard.h"

namespace smoke_trace_property {
inline constexpr std::string_view Color = "Trace color";
inline constexpr std::string_view Size = "Size";
inline constexpr std::string_view Growth = "Growth";
inline constexpr std::string_view LifeTime = "Life time";
inline constexpr std::string_view FadeStep = "Fade step";
inline constexpr std::string_view Fading = "Fading";
}  // namespace smoke_trace_property

class TSmokeTraceMesh : public TBillboardMesh {
 public:
  int32_t Life = 0;  // ticks left
  bool Fading = false;
};

class TSmokeTrace : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  // The mesh and an alpha-blended pass without depth writes, drawn with the billboards.
  void CreateDefaults() override;
  void CreateMeshes() override;
  // Older, larger and, while fading, more transparent; a spent trace posts
  // its own removal once.
  bool Process() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  TSmokeTraceMesh* Mesh() const;

  int32_t Growth = 0;     // thousandths of a unit a tick
  int32_t Alpha = 255;
  int32_t FadeStep = 0;   // alpha a tick while fading
  int32_t LifeTime = 0;   // ticks, as set
  bool RemovalPosted = false;
};
