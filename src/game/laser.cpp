// The laser: the energy gun's laser shot with its beam, and the shot's walk
// over the terrain profile.
#include "game/laser.h"

#include <cmath>

#include "engine/actors/actor.h"
#include "engine/fx/line_3d.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/weapon_kinds.h"

const TItemClass TLaserShell::Class = {"TLaserShell", CreateItemOf<TLaserShell>};

namespace {
constexpr float kFullBeam = 20000;  // the beam's length until the shot has found its end
}  // namespace

// ---- TEnergyGun ----

void TEnergyGun::FireLaser(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction) {
  TTank* tank = OwnerTank();
  TGameWorld* game = GameWorldOf(World);
  auto* laser = dynamic_cast<TLaserShell*>(Ammo(AmmoIndex));
  if (!tank || !game || !laser || Count(AmmoIndex) <= 0) return;
  auto* shot = dynamic_cast<TLaserShell*>(game->SpawnAmmo(*laser, MuzzlePoint, tank));
  if (!shot) return;
  shot->Direction = Direction;
  shot->FiredByWeapon = true;
  shot->Flags = item_flag::Processed;
  LastLaunched = shot;
  if (TItem*& beam = tank->Beams[0]) {
    World->RemoveItem(beam);  // destroyed with the returned owner
    beam = nullptr;
  }
  if (T3DLine* line = shot->Line(); line && tank->Barrel) {
    std::unique_ptr<TItem> clone = line->Clone();
    auto* beam = static_cast<T3DLine*>(tank->Barrel->AddChild(std::move(clone)));
    beam->Flags = item_flag::Visible | item_flag::Processed;
    beam->SetPosition({float(tank->BarrelLength), 0, 0});
    beam->SetDelta({kFullBeam, 0, 0});
    tank->Beams[0] = beam;
  }
  tank->BeamLife = shot->LifeTime;
  UseProjectile(*tank, AmmoIndex);
  CountShotsLeft(*tank, *laser, AmmoIndex);
}

// ---- TLaserShell ----

void TLaserShell::Initialize() {
  TShell::Initialize();
  AmmoKind = ammo_kind::Laser;
  if (TItem* line = Line()) line->Flags &= ~(item_flag::Visible | item_flag::Processed);
}

int32_t TLaserShell::SetProperties(const TProperties& List) {
  const int32_t result = TShell::SetProperties(List);
  LifeTime = GetPropertyValue(List, laser_property::LifeTime, 0);
  return result;
}

void TLaserShell::GetProperties(TProperties& List) const {
  TShell::GetProperties(List);
  AddProperty(List, laser_property::LifeTime, ptInteger, LifeTime);
}

T3DLine* TLaserShell::Line() const { return ChildCount() > 0 ? dynamic_cast<T3DLine*>(Child(0)) : nullptr; }

void TLaserShell::CutBeam(float Length) const {
  const auto* shooter = dynamic_cast<const TTank*>(Shooter);
  if (auto* beam = shooter ? dynamic_cast<T3DLine*>(shooter->Beams[0]) : nullptr) beam->SetDelta({Length, 0, 0});
}

bool TLaserShell::Process() {
  if (Done || !World) return false;
  Done = true;
  const TLandscape* ground = MappedLandscape(World);
  if (!ground || Direction.X == 0 || !std::isfinite(Direction.X) || !std::isfinite(Direction.Y)) {
    Vanish();
    return false;
  }
  const THCNMap& map = *ground->Map;
  const float cell = float(map.CellSize);
  const float column = std::trunc((Position.X + map.HalfWidth) / cell);
  if (!(column >= 0 && column < float(map.Width))) {
    Vanish();
    return false;
  }
  const int32_t first = int32_t(column), step = Direction.X > 0 ? 1 : -1;
  const int32_t row = map.Depth / 2, nextRow = std::min(row + 1, map.Depth - 1);
  const float slope = Direction.Y / std::fabs(Direction.X) * cell;
  float y = Position.Y;
  for (int32_t b = first; b >= 0 && b < map.Width; b += step, y += slope) {
    const float g = float(map.GetCellHeight(b, row) + map.GetCellHeight(b, nextRow)) / 2;
    if (g <= y) continue;
    const float across = float(b - first) * cell;
    CutBeam(std::sqrt((y - Position.Y) * (y - Position.Y) + across * across));
    SetPosition({float(b) * cell - map.HalfWidth, y, Position.Z});
    PostHit(nullptr);
    return false;
  }
  Vanish();
  return false;
}
