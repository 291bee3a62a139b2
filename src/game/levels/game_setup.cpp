// Taking the game's templates out of the start scene.
#include "game/levels/game_setup.h"

#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

constexpr const char* kWeaponNames[] = {"Standard gun", "Energy gun", "Rocket launcher"};

}  // namespace

bool PrepareGameWorld(TGameWorld& World) {
  World.TickInterval = World.TickLength;
  World.FastTickInterval = World.TickLength / 2;
  World.FastAI = true;
  // Tanks leave the scene without being destroyed: the visible ones live on as templates.
  World.ForEachItem([&World](TItem& item) {
    if (auto* tank = dynamic_cast<TTank*>(&item)) {
      if (tank->Flags & item_flag::Visible) World.AddTankTemplate(tank);
      World.DeleteLater(tank, 0);
    } else if (auto* landscape = dynamic_cast<TLandscape*>(&item)) {
      World.Ground = landscape;
    }
    return false;
  });
  World.FlushDeletions();

  bool weapons = true;
  for (const char* name : kWeaponNames) weapons = World.AddWeaponTemplate(name) >= 0 && weapons;
  World.AdoptExplosionTemplates();
  World.Traces = World.FindItem("Traces", false);
  World.Shells = World.FindItem("Shells", false);
  return weapons;
}
