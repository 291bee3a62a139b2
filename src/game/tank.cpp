// TTank: properties, a new game's reset, weapon and ammunition selection, and
// hit points with the final explosion.
#include "game/tank.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/ps_fading_in.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/weapon.h"

const TItemClass TTank::Class = {"TTank", CreateItemOf<TTank>};

namespace {
// Bounds the selection loop when no slot ever offers ammunition.
constexpr int32_t kMaxSelectionSteps = 100;
}

TTank::TTank(std::string_view Name, TWorld* World, TItem* Parent) : TRCVehicle(Name, World, Parent) {}

TTank::~TTank() = default;

TGameWorld* TTank::GameWorld() const { return GameWorldOf(World); }

// Null for index -1, an index past the slots, or an empty slot.
TWeapon* TTank::SelectedWeapon() const {
  return WeaponIndex >= 0 && WeaponIndex < int32_t(WeaponSlots.size()) ? WeaponSlots[size_t(WeaponIndex)].get()
                                                                        : nullptr;
}

void TTank::Initialize() {
  TRCVehicle::Initialize();
  Barrel = ChildCount() > 0 ? Child(0) : nullptr;
  // Twice the barrel's collision size, rounded: 37.6 gives 75.
  BarrelLength = Barrel ? int32_t(std::nearbyint(CollisionSize(*Barrel) * 2)) : 0;
  OrientBarrel();
  // Starts at a third of the limit: 2400 gives 800.
  Power = PowerLimit / 3;
  BaseOrientation = {1, 0, 0, 0};
  Tilt = 0;
  AmmoPreference.fill(0);
  LastImpact.Y = kNoImpactY;
  LastHitCycle = -100;
}

int32_t TTank::SetProperties(const TProperties& List) {
  const int32_t result = TRCVehicle::SetProperties(List);
  using namespace tank_property;
  TeamID = GetPropertyValue(List, tank_property::TeamID, 0);
  TankColor = uint32_t(GetPropertyValue(List, tank_property::TankColor, 0));
  MaxHitPoints = GetPropertyValue(List, tank_property::MaxHitPoints, 0);
  GunSpacing = GetPropertyValue(List, tank_property::GunSpacing, 0);
  CorrectFire = GetPropertyBool(List, tank_property::CorrectFire, false);
  TankFiring = GetPropertyBool(List, tank_property::TankFiring, false);
  Behaviour = GetPropertyValue(List, tank_property::Behaviour, 0);
  // Loading properties always refills hit points to the maximum.
  SetHealth(MaxHitPoints);
  return result;
}

void TTank::GetProperties(TProperties& List) const {
  TRCVehicle::GetProperties(List);
  using namespace tank_property;
  AddProperty(List, tank_property::TeamID, ptInteger, TeamID);
  AddProperty(List, tank_property::TankColor, ptColor, int32_t(TankColor));
  AddProperty(List, tank_property::MaxHitPoints, ptInteger, MaxHitPoints);
  // A ptGroup entry opens a group and the nameless ptGroupEnd closes it, so the properties between
  // them appear under that heading.
  AddProperty(List, Weapons, ptGroup, 0);
  AddProperty(List, tank_property::GunSpacing, ptInteger, GunSpacing);
  AddProperty(List, "", ptGroupEnd, 0);
  AddProperty(List, AI, ptGroup, 0);
  AddProperty(List, tank_property::CorrectFire, ptBoolean, CorrectFire);
  AddProperty(List, tank_property::TankFiring, ptBoolean, TankFiring);
  AddProperty(List, tank_property::Behaviour, ptInteger, Behaviour);
  AddProperty(List, "", ptGroupEnd, 0);
}

void TTank::Reset() {
  Initialize();
  SetPosition(SpawnPosition);
  const TGameWorld* game = GameWorld();
  WeaponSlots.clear();
  // One slot per weapon template. Only weapons installed by default are filled, and the rest stay
  // null. Without a game world there are no slots and the loop never dereferences game.
  WeaponSlots.resize(game ? game->WeaponTemplates.size() : 0);
  for (size_t i = 0; i < WeaponSlots.size(); ++i) {
    TWeapon& weapon = *game->WeaponTemplates[i];
    if (!weapon.InstalledByDefault) continue;
    std::unique_ptr<TItem> clone = weapon.Clone();
    if (auto* copy = dynamic_cast<TWeapon*>(clone.get())) {
      // Ownership moves to the slot only once the clone proved to be a weapon. Any other clone is
      // destroyed with clone.
      clone.release();
      copy->Owner = this;
      WeaponSlots[i].reset(copy);
    }
  }
  // Index -1 makes a forward selection start its search at slot 0, ammunition 0.
  WeaponIndex = -1;
  AmmoIndex = 0;
  SelectWeapon(true);
  TProperties own;
  // Writing and re-reading its own properties re-applies them, which also resets health through
  // SetProperties.
  GetProperties(own);
  SetProperties(own);
  PowerChange = 0;
  PowerStep = 1;
  BarrelTurn = 0;
  LastShotPower = -1;
  AimAngle = std::numbers::pi_v<float> / 4;
  TargetPower = Power;
  Active = Fired = false;
  ShellsInFlight = 0;
  Score = Kills = 0;
  Dead = false;
}

void TTank::SelectWeapon(bool Forward) {
  const int32_t slots = int32_t(WeaponSlots.size());
  // An empty slot counts as having no ammunition kinds.
  const auto ammoKinds = [this](int32_t w) { return WeaponSlots[size_t(w)] ? WeaponSlots[size_t(w)]->AmmoKinds : 0; };
  if (slots > 0) {
    const int32_t startWeapon = WeaponIndex, startAmmo = AmmoIndex;
    int32_t w = WeaponIndex, a = AmmoIndex;
    for (int32_t step = 1;; ++step) {
      const bool inWeapon = w >= 0 && w < slots;
      if (Forward) {
        // Forward steps through the weapon's ammunition kinds before moving on. At a = 2 of 3
        // kinds it goes to the next weapon's kind 0, wrapping from the last slot to slot 0.
        if (inWeapon && a + 1 < ammoKinds(w)) {
          ++a;
        } else {
          w = inWeapon ? (w + 1) % slots : 0;
          a = 0;
        }
      } else if (inWeapon && a > 0) {
        --a;
      } else {
        w = inWeapon ? (w + slots - 1) % slots : slots - 1;
        // Backwards lands on the previous weapon's last kind, or 0 when it has none.
        a = std::max(0, ammoKinds(w) - 1);
      }
      // Stops at the first weapon and kind with projectiles left.
      if (WeaponSlots[size_t(w)] && WeaponSlots[size_t(w)]->Count(a) > 0) break;
      // A full cycle back to the start ends the search even if nothing has ammunition.
      if (w == startWeapon && a == startAmmo) break;
      if (step >= kMaxSelectionSteps) {
        w = a = 0;
        break;
      }
    }
    // If the search ended on an empty slot, the first filled slot is taken with kind 0. If there
    // is none, nothing is selected (-1).
    if (!WeaponSlots[size_t(w)]) {
      w = -1;
      a = 0;
      for (int32_t i = 0; i < slots && w < 0; ++i)
        if (WeaponSlots[size_t(i)]) w = i;
    }
    WeaponIndex = w;
    AmmoIndex = a;
  }
  const TWeapon* weapon = SelectedWeapon();
  // AmmoLeft and CurrentAmmo always follow the final selection. With no slots, the old indices are
  // used.
  AmmoLeft = weapon ? weapon->Count(AmmoIndex) : 0;
  CurrentAmmo = weapon ? weapon->Ammo(AmmoIndex) : nullptr;
}

void TTank::SetHealth(int32_t H) {
  TRCVehicle::SetHealth(H);
  // Above 0 hit points, or already dead, only the smoke changes.
  if (H > 0 || Dead) {
    // Thicker and darker smoke the more the tank is damaged, none in its first quarter.
    if (auto* smoke = dynamic_cast<TPSFadingIn*>(FindChild("Damage smoke", false))) {
      // With 100 maximum and 60 left, density is 100 - 60 - 25 = 15 and alpha is 40 >> 2 = 10.
      smoke->Density = float(std::max(0, MaxHitPoints - H - MaxHitPoints / 4));
      const int32_t alpha = std::clamp((MaxHitPoints - H) >> 2, 0, 255);
      // Only the top byte is replaced: the new alpha over the smoke's own colour.
      smoke->DefaultColor = uint32_t(alpha) << 24 | (smoke->DefaultColor & 0x00FFFFFF);
    }
    return;
  }
  // The explosion happens only on the first drop to 0 or below. Dead is set afterwards, so later
  // calls just update the smoke.
  TGameWorld* game = GameWorld();
  if (game) {
    game->PlaySound("Tank explosion", Position);
    game->RetireTank(*this);
    game->SpawnExplosion("BigExp", Position);
  }
  Dead = true;
}
