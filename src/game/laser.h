// TLaserShell, the energy gun's laser: fired by TEnergyGun::FireLaser with a
// beam (a clone of its first child, a T3DLine) on the tank's barrel, it
// follows its straight line over the terrain profile along the game's plane
// in one tick and explodes on the first tank hull in its way or where the
// ground rises above it.
#pragma once

#include <string_view>

#include "game/shells.h"

class T3DLine;
class TTank;
class TWorld;

// Where a laser beam ends.
struct TBeamEnd {
  bool Ends = false;      // false: it leaves the map (or has no horizontal direction)
  TVector3 Point{};       // where it ends
  float Length = 0;       // from the start to Point
  TTank* Tank = nullptr;  // the tank whose hull it meets; null when it meets the ground
};

// The centre of the tank's hull (its first collision volume) in the world;
// its position without one.
TVector3 HullCentre(const TTank& Tank);

// The beam from Start along Direction, in the game's X-Y plane: column by
// column over the terrain profile (the mean of the map's two centre rows)
// until the ground rises above it, unless it passes through the hull (the
// first collision volume) of a tank other than Shooter before that.
TBeamEnd TraceBeam(const TWorld& World, const TVector3& Start, const TVector3& Direction, const TItem* Shooter);

namespace laser_property {
inline constexpr std::string_view LifeTime = "Life time";
}  // namespace laser_property

class TLaserShell : public TShell {
 public:
  static const TItemClass Class;
  using TShell::TShell;
  const TItemClass& GetClass() const override { return Class; }

  // The line is the beam's template: neither processed nor drawn itself.
  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The whole shot, TraceBeam from the muzzle: a hit where the beam ends (on
  // the tank it meets, or on the ground), the beam cut to that length; gone
  // without a hit when it leaves the map or has no horizontal direction.
  bool Process() override;

  // The beam's template, or null.
  T3DLine* Line() const;

  int32_t LifeTime = 0;  // ticks the beam stays on the barrel
  TVector3 Direction{};  // of the shot, unit length

 private:
  // The shooter's beam shortened to Length.
  void CutBeam(float Length) const;
  bool Done = false;
};
