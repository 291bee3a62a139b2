// TLaserShell, the energy gun's laser: fired by TEnergyGun::FireLaser with a
// beam (a clone of its first child, a T3DLine) on the tank's barrel, it
// follows its straight line over the terrain profile along the game's plane
// in one tick and explodes where the ground rises above it.
#pragma once

#include <string_view>

#include "game/shells.h"

class T3DLine;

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
  // The whole shot: column by column from the muzzle until the ground is
  // higher than the beam (a hit there, the beam cut to that length) or the
  // map ends (gone without a hit). A beam with no horizontal direction misses.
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
