// TPointer, the arrow shown in front of a human player's tank: a TPointerMesh
// whose tip swings with a damped oscillation after a kick.
#pragma once

#include <string_view>

#include "engine/world/item.h"

class TPointerMesh;

// Display names of the pointer's properties, as scene files store them.
namespace pointer_property {
inline constexpr std::string_view OscillationSpeed = "Oscillation speed";
inline constexpr std::string_view Attenuation = "Attenuation";
inline constexpr std::string_view Geometry = "Geometry";
inline constexpr std::string_view MainLength = "Main length";
inline constexpr std::string_view SmoothStride = "Smooth stride";
inline constexpr std::string_view ArrowAttack = "Arrow attack";
inline constexpr std::string_view ArrowStride = "Arrow stride";
inline constexpr std::string_view ArrowLength = "Arrow length";
inline constexpr std::string_view Radius = "Radius";
inline constexpr std::string_view BigRadius = "Big radius";
inline constexpr std::string_view StartAngle = "Start angle";  // degrees
inline constexpr std::string_view UScale = "U scale";
inline constexpr std::string_view VScale = "V scale";
inline constexpr std::string_view Smooth = "Smooth";
inline constexpr std::string_view Segments = "Segments";
}  // namespace pointer_property

class TPointer : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  // A default arrow, shared with an equal one of the world.
  void CreateMeshes() override;
  // The swing settings, and an arrow of the shape the list gives.
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Keeps the swing matrix in step with the item's matrix.
  void SetOrientation(const TQuaternion& Q) override;
  // One step of the swing, which dies away by Attenuation each tick.
  bool Process() override;

  // Starts a swing of S radians at its widest.
  void Kick(float S);
  TPointerMesh* Mesh() const;

  float Phase = 0;
  float OscillationSpeed = 0.01f;  // phase added per tick, radians
  float Amplitude = 0;
  float Swing = 0;                 // radians
  float Attenuation = 0.01f;       // the swing's factor per tick; kept below 1

 private:
  void UpdateSwing();
};
