// The item classes the game world registers, in registration order.
#include "game/explosion.h"
#include "game/game_world.h"
#include "game/laser.h"
#include "game/missiles.h"
#include "game/napalm.h"
#include "game/plasma_shell.h"
#include "game/pointer.h"
#include "game/rc_tree.h"
#include "game/shell_trace.h"
#include "game/shells.h"
#include "game/stones.h"
#include "game/tank.h"
#include "game/weapon.h"
#include "game/weapon_kinds.h"

// Returns a span over one static array of the game's item class descriptors, built on the first
// call and kept for the life of the program, so the span stays valid after return. TGameWorld's
// constructor registers these front to back, after the engine and actor classes and before any
// extra classes it is given.
std::span<const TItemClass* const> GameItemClasses() {
  static const TItemClass* const classes[] = {
      &TRCTree::Class,        &TPointer::Class,       &TStone::Class,           &TShell::Class,
      &TTank::Class,          &TMissile::Class,       &TSimpleMissile::Class,   &THomingMissile::Class,
      &TExplosion::Class,     &TWeapon::Class,        &TSTDGun::Class,          &TRocketLauncher::Class,
      &TSeparatingShell::Class, &TBombShell::Class,   &TRollingShell::Class,    &TPlasmaShell::Class,
      &TEnergyGun::Class,     &TLaserShell::Class,    &TNapalmMissile::Class,   &TNapalm::Class,
      &TShellTrace::Class};
  return classes;
}
