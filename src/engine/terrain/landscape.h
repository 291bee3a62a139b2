// The landscape items: TLandscape shows a height map (not owned) through a
// terrain mesh generator; TIslandLandcape (the name scene files store) is the
// game's island, TBigLandscape an endless view-dependent terrain.
#pragma once

#include <memory>
#include <string_view>

#include "engine/world/ground.h"
#include "engine/world/item.h"

class THCNMap;
class TLandscapeTesselator;
class TIslandTesselator;
class TBigLandscapeTesselator;

namespace landscape_property {
inline constexpr std::string_view IslandXScale = "Island X scale";
inline constexpr std::string_view IslandYScale = "Island Y scale";
inline constexpr std::string_view IslandZScale = "Island Z scale";
inline constexpr std::string_view TextureScale = "Texture scale";
inline constexpr std::string_view IslandThickness = "Island thickness";
inline constexpr std::string_view XAccuracy = "X accuracy";
inline constexpr std::string_view ZAccuracy = "Z accuracy";
inline constexpr std::string_view TextureMagnifyFactor = "Texture magnify factor";
inline constexpr std::string_view DepthOfView = "Depth of view";
inline constexpr std::string_view SmoothAmount = "Smooth amount";
}  // namespace landscape_property

// The world's ground is a landscape with a map; without one it has nothing
// to light or pick.
class TLandscape : public TItem, public TGround {
 public:
  using TItem::TItem;

  const TItem* GroundItem() const override { return this; }
  void SetLights(uint32_t Ambient, std::span<const TLight> Lights, bool InvalidateMesh) override;
  bool Relight(std::span<TLight> Lights, int32_t DirectionalCount) override;
  void UndoPointLights(std::span<const TLight> Lights, int32_t DirectionalCount) override;
  void ApplyPointLights(std::span<TLight> Lights, int32_t DirectionalCount) override;
  bool Pick(const TRenderView& View, int32_t& X, int32_t& Y) const override;

  // Attaches the map (null detaches), hands it the world's lights and gives
  // it to the main mesh, which keeps the item's settings.
  virtual void SetMap(THCNMap* M);
  // Digs a crater into the map; the main mesh is laid out anew.
  virtual void MakeCrater(float Radius, float X, float Z);

  THCNMap* Map = nullptr;  // not owned
  // The largest world X and Z that the map covers.
  float MaxX = 0, MaxZ = 0;

 protected:
  // Makes Mesh the main mesh and puts the item among the landscapes' managers.
  void CreateLandscapeMesh(std::unique_ptr<TLandscapeTesselator> Mesh);
};

// The world's ground when it is a landscape; null otherwise.
TLandscape* WorldLandscape(const TWorld& World);

class TIslandLandcape : public TLandscape {
 public:
  static const TItemClass Class;
  using TLandscape::TLandscape;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  // Scales, texture scale and thickness (missing ones count as 0); the
  // thickness also becomes the map's.
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

 private:
  TIslandTesselator* Mesh() const;
};

class TBigLandscape : public TLandscape {
 public:
  static const TItemClass Class;
  using TLandscape::TLandscape;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  // The five settings follow the inherited properties in a fixed order and
  // types; a list that does not have them so applies none of them (-1).
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Columns and rows of the mesh's grid.
  void SetCell(int32_t A, int32_t B) override;

 private:
  TBigLandscapeTesselator* Mesh() const;
};
