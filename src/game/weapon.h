// TWeapon, a tank's gun: its children are ammunition templates, with a count
// of projectiles left for each. Firing turns one shot into projectiles (a
// scatter of shells per shot, a second volley from a second gun) and tells
// the tank how many shots of the turn remain.
#pragma once

#include <string_view>
#include <vector>

#include "engine/world/item.h"

class TACAmmo;
class TTank;

namespace weapon_property {
inline constexpr std::string_view VisibleInShop = "Visible in shop";
inline constexpr std::string_view InstalledByDefault = "Installed by default";
inline constexpr std::string_view Price = "Price";
inline constexpr std::string_view CoolingTime = "Cooling time";
}  // namespace weapon_property

class TWeapon : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // An ammunition child starts with its "Default count".
  TItem* SetChild(int32_t I, std::unique_ptr<TItem> C) override;

  // Spawns one projectile of the owning tank's ammunition from Position.
  virtual void Launch(const TVector3& Position, const TVector3& Direction, int32_t Power, bool First,
                      bool IsCurrentTank);
  // One shot of ammunition AmmoIndex (Direction: the barrel's unit X axis,
  // Power: world units per tick); sets the tank's ShotsLeft.
  virtual void Fire(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power,
                    bool IsCurrentTank);

  // Projectiles left of ammunition AmmoIndex; 0 outside the children.
  int32_t Count(int32_t AmmoIndex) const;
  TACAmmo* Ammo(int32_t AmmoIndex) const;
  TTank* OwnerTank() const;

  bool VisibleInShop = false;
  bool InstalledByDefault = false;  // a tank gets it when it is reset
  int32_t Price = 0;
  int32_t CoolingTime = 0;  // ticks; the property shows seconds
  int32_t AmmoKinds = 0;    // ammunition children
  std::vector<int32_t> Counts;
  TACAmmo* LastLaunched = nullptr;

 protected:
  // Direction turned by a small random amount, more for weapons firing more
  // projectiles per turn.
  TVector3 Scatter(const TVector3& Direction, const TACAmmo& Ammo);
  // One projectile of slot AmmoIndex is used, unless the tank's ammunition is unlimited.
  void UseProjectile(const TTank& Tank, int32_t AmmoIndex);
  // After a shot: the tank's shots still to come this turn, limited by the
  // projectiles left, and the count of shots in the sequence.
  void CountShotsLeft(TTank& Tank, const TACAmmo& Ammo, int32_t AmmoIndex) const;
  // The shells of one volley from the gun offset by Offset along the barrel's Z axis.
  void FireVolley(const TACAmmo& Ammo, const TVector3& MuzzlePoint, const TVector3& Direction, int32_t Power,
                  float Offset, bool IsCurrentTank);
};
