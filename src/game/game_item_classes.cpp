// The item classes the game world registers, in registration order.
#include "game/game_world.h"
#include "game/shell_trace.h"
#include "game/shells.h"
#include "game/stones.h"
#include "game/tank.h"
#include "game/weapon.h"

std::span<const TItemClass* const> GameItemClasses() {
  static const TItemClass* const classes[] = {&TStone::Class,     &TShell::Class,           &TTank::Class,
                                              &TWeapon::Class,    &TSeparatingShell::Class, &TBombShell::Class,
                                              &TRollingShell::Class, &TShellTrace::Class};
  return classes;
}
