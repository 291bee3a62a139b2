// TSky, a sky dome that follows the camera: its stored position is an offset
// from the camera, and its colours come from a sky map image.
#pragma once

#include <string_view>

#include "engine/terrain/follows_camera.h"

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

class TSky : public TFollowsCamera<TItem> {
 public:
  static const TItemClass Class;
  using TFollowsCamera::TFollowsCamera;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Takes the colours of image resource I (anything else changes nothing).
  virtual void SetSkyMap(int32_t I);

  int32_t SkyMap = -1;  // resource index

 private:
  TSkyDomeTesselator* Mesh() const;
};
