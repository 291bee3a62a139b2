// TSky, a sky dome that follows the camera: its stored position is an offset
// from the camera, and its colours come from a sky map image.
#pragma once

#include <string_view>

#include "engine/world/item.h"

class TSkyDomeTesselator;

namespace sky_property {
inline constexpr std::string_view AttachedToCamera = "Attached to camera";
inline constexpr std::string_view FixedY = "Fixed Y";
inline constexpr std::string_view Vertical = "Vertical";
inline constexpr std::string_view Geometry = "Geometry";
inline constexpr std::string_view Sectors = "Sectors";
inline constexpr std::string_view Segments = "Segments";
inline constexpr std::string_view Radius = "Radius";
inline constexpr std::string_view Height = "Height";
inline constexpr std::string_view InnerDomeSurface = "Inner dome surface";
inline constexpr std::string_view TextureScale = "Texture scale";
inline constexpr std::string_view ClampTexture = "Clamp texture";
inline constexpr std::string_view SkyMap = "Sky map";
}  // namespace sky_property

class TSky : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  // Moves the dome to the camera (keeping its height when FixedY), then draws it.
  void Render() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Outside Render the position given is the offset from the camera.
  void SetPosition(const TVector3& V) override;
  TVector3 GetPosition() const override;
  // Takes the colours of image resource I (anything else changes nothing).
  virtual void SetSkyMap(int32_t I);

  int32_t SkyMap = -1;  // resource index
  bool AttachedToCamera = true;
  bool FixedY = true;
  TVector3 Offset{};

 private:
  TSkyDomeTesselator* Mesh() const;
  bool Rendering_ = false;
};
