// The laser: the energy gun's laser shot with its beam, and the shot's walk
// over the terrain profile.
#include "game/laser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actors/actor.h"
#include "engine/fx/line_3d.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/world.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/weapon_kinds.h"
#include "math/collision.h"

// Fires the energy gun's laser, which resolves in one step rather than by flight. FireLaser spawns
// a laser shot through the game world, replaces the tank's previous beam with a clone of the
// shot's line child attached to the barrel, and spends the ammunition. On its first Process, the
// shot calls TraceBeam. TraceBeam walks the landscape's height map column by column along the
// beam's slope to find the ground, then checks every other tank's hull box for an earlier
// crossing. The shot cuts the beam to that length, moves to the end point and posts the hit, or
// vanishes when nothing stops it.
const TItemClass TLaserShell::Class = {"TLaserShell", CreateItemOf<TLaserShell>};

namespace {
constexpr float kFullBeam = 20000;  // the beam's length until the shot has found its end
}  // namespace

// ---- TEnergyGun ----

void TEnergyGun::FireLaser(int32_t AmmoIndex, const TVector3& MuzzlePoint, const TVector3& Direction) {
  TTank* tank = OwnerTank();
  TGameWorld* game = GameWorldOf(World);
  auto* laser = dynamic_cast<TLaserShell*>(Ammo(AmmoIndex));
  // Nothing is fired without an owning tank, a game world, a laser template at AmmoIndex and a
  // positive count.
  if (!tank || !game || !laser || Count(AmmoIndex) <= 0) return;
  auto* shot = dynamic_cast<TLaserShell*>(game->SpawnAmmo(*laser, MuzzlePoint, tank));
  if (!shot) return;
  shot->Direction = Direction;
  shot->FiredByWeapon = true;
  // Only Processed is kept, so the shot itself is not drawn; the barrel beam is what shows.
  shot->Flags = item_flag::Processed;
  LastLaunched = shot;
  // Each tank has at most one live beam: a previous one is removed before the new one is attached.
  if (TItem*& beam = tank->Beams[0]) {
    World->RemoveItem(beam);  // destroyed with the returned owner
    beam = nullptr;
  }
  if (T3DLine* line = shot->Line(); line && tank->Barrel) {
    std::unique_ptr<TItem> clone = line->Clone();
    auto* beam = static_cast<T3DLine*>(tank->Barrel->AddChild(std::move(clone)));
    beam->Flags = item_flag::Visible | item_flag::Processed;
    // The beam starts at the muzzle, BarrelLength along the barrel's X, and runs full length until
    // the shot cuts it.
    beam->SetPosition({float(tank->BarrelLength), 0, 0});
    beam->SetDelta({kFullBeam, 0, 0});
    tank->Beams[0] = beam;
  }
  // The tank's beam lasts as long as the shot's LifeTime.
  tank->BeamLife = shot->LifeTime;
  UseProjectile(*tank, AmmoIndex);
  CountShotsLeft(*tank, *laser, AmmoIndex);
}

// ---- TLaserShell ----

void TLaserShell::Initialize() {
  TShell::Initialize();
  AmmoKind = ammo_kind::Laser;
  // The line child serves only as the template for the barrel beam, so it is hidden and not
  // processed.
  if (TItem* line = Line()) line->Flags &= ~(item_flag::Visible | item_flag::Processed);
}

int32_t TLaserShell::SetProperties(const TProperties& List) {
  const int32_t result = TShell::SetProperties(List);
  // LifeTime defaults to 0 when the list lacks it.
  LifeTime = GetPropertyValue(List, laser_property::LifeTime, 0);
  return result;
}

void TLaserShell::GetProperties(TProperties& List) const {
  TShell::GetProperties(List);
  AddProperty(List, laser_property::LifeTime, ptInteger, LifeTime);
}

// A line is found only when the first child is a T3DLine.
T3DLine* TLaserShell::Line() const { return ChildCount() > 0 ? dynamic_cast<T3DLine*>(Child(0)) : nullptr; }

void TLaserShell::CutBeam(float Length) const {
  const auto* shooter = dynamic_cast<const TTank*>(Shooter);
  // The beam is shortened along its local X, leaving its start at the muzzle.
  if (auto* beam = shooter ? dynamic_cast<T3DLine*>(shooter->Beams[0]) : nullptr) beam->SetDelta({Length, 0, 0});
}

bool TLaserShell::Process() {
  // Done makes the trace run only once; the shot always returns false from Process.
  if (Done || !World) return false;
  Done = true;
  const TBeamEnd end = TraceBeam(*World, Position, Direction, Shooter);
  // A beam that meets neither ground nor hull leaves without a hit.
  if (!end.Ends) {
    Vanish();
    return false;
  }
  CutBeam(end.Length);
  SetPosition(end.Point);
  PostHit(end.Tank);
  return false;
}

namespace {

// The horizontal distances along the beam (from 0 on) at which it is inside
// the tank's hull box, seen in the game's plane; Enter > Exit when it misses.
struct TSpan {
  // Both are distances t along X: the beam is at X = Start.X + Step·t, Y = Start.Y + Slope·t.
  float Enter, Exit;
};

// Intersects the range of t inside the box's X extent with the range inside its Y extent.
TSpan HullSpan(const TTank& Tank, const TVector3& Start, float Step, float Slope) {
  const TCollisionVolume* hull = Tank.CollisionBody.First.get();
  if (!hull) return {1, 0};
  const TVector3 centre = HullCentre(Tank);
  const auto ordered = [](float A, float B) { return A < B ? TSpan{A, B} : TSpan{B, A}; };
  // Example: with Start.X 0, Step -1, hull centre X -50 and X extent 10, t runs from 40 to 60.
  TSpan span = ordered(Step * (centre.X - hull->Extents.X - Start.X), Step * (centre.X + hull->Extents.X - Start.X));
  // Entries behind the start are clamped to 0.
  span.Enter = std::max(span.Enter, 0.0f);
  const float below = centre.Y - hull->Extents.Y - Start.Y, above = centre.Y + hull->Extents.Y - Start.Y;
  // A level beam stays at the start height, so it is inside for the whole X span or not at all.
  if (Slope == 0) return below <= 0 && above >= 0 ? span : TSpan{1, 0};
  // Dividing by a negative slope reverses the bounds, which ordered puts back in order.
  const TSpan rise = ordered(below / Slope, above / Slope);
  return {std::max(span.Enter, rise.Enter), std::min(span.Exit, rise.Exit)};
}

}  // namespace

// Returns the first collision volume's centre in world space, or the tank's position when it has
// no volume.
TVector3 HullCentre(const TTank& Tank) {
  const TCollisionVolume* hull = Tank.CollisionBody.First.get();
  if (!hull) return Tank.Position;
  const TVector4 centre = TransformPoint(Tank.WorldMatrix, hull->Centre);
  return {centre.X, centre.Y, centre.Z};
}

TBeamEnd TraceBeam(const TWorld& World, const TVector3& Start, const TVector3& Direction, const TItem* Shooter) {
  TBeamEnd end;
  const TLandscape* ground = MappedLandscape(&World);
  // Without a mapped landscape, or with a vertical or non-finite direction, the default-built end
  // is returned.
  if (!ground || Direction.X == 0 || !std::isfinite(Direction.X) || !std::isfinite(Direction.Y)) return end;
  const THCNMap& map = *ground->Map;
  const float cell = float(map.CellSize);
  const float step = Direction.X > 0 ? 1.0f : -1.0f;
  // Example: a direction of (-0.6, 0.8) gives a slope of 1.33.
  const float slope = Direction.Y / std::fabs(Direction.X);  // rise per unit across
  const auto endAt = [&](float Across, TTank* Tank) {
    end.Ends = true;
    end.Tank = Tank;
    // Beam length is Across·√(1 + slope²): for Across 30 and slope 0.75, it is 37.5.
    end.Length = std::hypot(Across, Across * slope);
  };

  // The ground: the first column whose profile is above the beam.
  float groundAcross = INFINITY;
  // Converts X to a map column by shifting it by HalfWidth; a start off the map finds no ground.
  const float column = std::trunc((Start.X + map.HalfWidth) / cell);
  if (column >= 0 && column < float(map.Width)) {
    const int32_t first = int32_t(column), way = int32_t(step);
    // The profile is the mean of the middle row and the row after it, or the middle row twice on a
    // one-row map.
    const int32_t row = map.Depth / 2, nextRow = std::min(row + 1, map.Depth - 1);
    float y = Start.Y;
    // Each column along the way raises the beam height by slope × cell.
    for (int32_t b = first; b >= 0 && b < map.Width; b += way, y += slope * cell) {
      const float g = float(map.GetCellHeight(b, row) + map.GetCellHeight(b, nextRow)) / 2;
      if (g <= y) continue;
      // If the start column is already above the beam, Across is 0.
      groundAcross = float(std::abs(b - first)) * cell;
      end.Point = {float(b) * cell - map.HalfWidth, y, Start.Z};
      break;
    }
  }
  // A hull in the way, up to the column where the ground stops the beam.
  TTank* struck = nullptr;
  // A hull counts only if the beam enters it before the ground column plus half a cell.
  float struckAcross = groundAcross + cell / 2;
  if (const auto* game = dynamic_cast<const TGameWorld*>(&World))
    for (TTank* tank : game->Tanks) {
      if (tank == Shooter) continue;
      const TSpan span = HullSpan(*tank, Start, step, slope);
      if (span.Enter <= span.Exit && span.Enter < struckAcross) {
        struckAcross = span.Enter;
        struck = tank;
      }
    }
  if (struck) {
    endAt(struckAcross, struck);
    // The end point is placed on the beam where it enters the hull.
    end.Point = {Start.X + step * struckAcross, Start.Y + slope * struckAcross, Start.Z};
  } else if (std::isfinite(groundAcross)) {
    // The end point was set at the ground column.
    endAt(groundAcross, nullptr);
  }
  return end;
}
