// Burning napalm blobs: falling, lying on the ground, scorching it and
// damaging what is near once per turn cycle.
#include "game/napalm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/actors/actor.h"
#include "engine/fx/billboard.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"

// Napalm blobs: fire effects that sink under a tenth of the world's gravity, settle on the ground,
// and there scorch the map and blast what is near. Process drives each tick: after a bounds check
// it binds the blob's parts, runs the base fire, jitters the flare and moves the blob; only a
// landed blob scorches, plays the fire sound and deals damage. Damage comes from the first TACAmmo
// child, whose own drawing and processing Initialize switches off. It is fired once per turn
// cycle, each blast weaker, until BurnOut removes the blob.
const TItemClass TNapalm::Class = {"TNapalm", CreateItemOf<TNapalm>};

namespace {

constexpr float kSinkShare = 0.1f;  // of the world's gravity, per tick
constexpr int32_t kMaxScorches = 30;
constexpr float kScorchRadius = 384;
constexpr float kScorchDarkening = 0.05f;
constexpr float kThousandths = 1000;

// Truncates towards zero and clamps into int32, so a property of 1.5 becomes 1500 thousandths and
// huge values saturate instead of overflowing.
int32_t Saturated(double X) { return int32_t(std::clamp<double>(std::trunc(X), INT32_MIN, INT32_MAX)); }

}  // namespace

void TNapalm::Initialize() {
  TPSFire::Initialize();
  DamageAmmo = nullptr;
  FlareBillboard = nullptr;
  for (const auto& child : Children)
    if (auto* ammo = dynamic_cast<TACAmmo*>(child.get())) ammo->Flags &= ~(item_flag::Visible | item_flag::Processed);
}

int32_t TNapalm::SetProperties(const TProperties& List) {
  const int32_t result = TPSFire::SetProperties(List);
  ScorchTimeout = GetPropertyValue(List, napalm_property::ScorchTimeout, 0);
  Damage = GetPropertyValue(List, napalm_property::Damage, 0);
  TurnsBurning = GetPropertyValue(List, napalm_property::TurnsBurning, 0);
  // Flare sizes are kept as whole thousandths of the property value; GetProperties divides by 1000
  // to show them again.
  const auto thousandths = [&](std::string_view Name) {
    return Saturated(double(GetPropertySingle(List, Name, 0)) * kThousandths);
  };
  FlareWidth = thousandths(napalm_property::FlareWidth);
  FlareHeight = thousandths(napalm_property::FlareHeight);
  FlareWidthJitter = thousandths(napalm_property::FlareWidthJitter);
  FlareHeightJitter = thousandths(napalm_property::FlareHeightJitter);
  return result;
}

void TNapalm::GetProperties(TProperties& List) const {
  TPSFire::GetProperties(List);
  AddProperty(List, napalm_property::ScorchTimeout, ptInteger, ScorchTimeout);
  AddProperty(List, napalm_property::Damage, ptInteger, Damage);
  AddProperty(List, napalm_property::TurnsBurning, ptInteger, TurnsBurning);
  AddSingleProperty(List, napalm_property::FlareWidth, float(FlareWidth) / kThousandths);
  AddSingleProperty(List, napalm_property::FlareHeight, float(FlareHeight) / kThousandths);
  AddSingleProperty(List, napalm_property::FlareWidthJitter, float(FlareWidthJitter) / kThousandths);
  AddSingleProperty(List, napalm_property::FlareHeightJitter, float(FlareHeightJitter) / kThousandths);
}

// Runs on every processed tick but binds each part only once: the first TACAmmo child becomes the
// damage source and takes the blob's Shooter, and the first billboard gets the base flare size.
void TNapalm::FindParts() {
  for (const auto& child : Children) {
    if (!DamageAmmo)
      if (auto* ammo = dynamic_cast<TACAmmo*>(child.get())) {
        DamageAmmo = ammo;
        DamageAmmo->Shooter = Shooter;
      }
    if (!FlareBillboard)
      if (auto* flare = dynamic_cast<TBillboard*>(child.get())) {
        FlareBillboard = flare;
        FlareBillboard->SetSize(FlareWidth, FlareHeight);
      }
  }
}

void TNapalm::Flicker() {
  if (!FlareBillboard || FlareWidth == 0) return;
  // A step of -1, 0 or +1 jitter, kept between half and twice the base size.
  const auto step = [this](int32_t Size, int32_t Base, int32_t Jitter) {
    const int64_t next = int64_t(Size) + int64_t(1 - World->RandomInt(3)) * Jitter;
    // Min and max keep the range ordered even for a negative base; with base 1000 and jitter 100,
    // a size of 2000 stepping up stays at 2000.
    const int64_t low = std::min<int64_t>(Base / 2, int64_t(Base) * 2), high = std::max<int64_t>(Base / 2, int64_t(Base) * 2);
    return int32_t(std::clamp<int64_t>(next, std::max<int64_t>(low, INT32_MIN), std::min<int64_t>(high, INT32_MAX)));
  };
  const int32_t width = step(FlareBillboard->Width, FlareWidth, FlareWidthJitter);
  const int32_t height = step(FlareBillboard->Height, FlareHeight, FlareHeightJitter);
  FlareBillboard->SetSize(width, height);
}

void TNapalm::Fall() {
  const TLandscape* ground = MappedLandscape(World);
  const float height = ground ? float(ground->Map->GetHeight(Position.X, Position.Z)) : 0;
  // Lands when this tick's fall would reach the ground: Y 105 and Vy -10 over ground 100 give 100
  // >= 95, so it is put at 100; ground below FloorHeight counts as water and lets it sink.
  if (ground && height >= std::min(Velocity.Y, 0.0f) + Position.Y && height >= float(ground->Map->FloorHeight)) {
    // Lying on the ground it no longer holds up the turn.
    if (!Landed)
      if (TGameWorld* game = GameWorldOf(World)) game->MoveToRootLater(this);
    Landed = true;
    Position.Y = height;
    Velocity = {0, 0, 0};
  } else {
    // Over water (below the floor) or in the air it sinks on.
    Landed = false;
    Velocity = VectorAdd(Velocity, VectorScale(World->Gravity, kSinkShare));
    Position = VectorAdd(Position, Velocity);
  }
  SetPosition(Position);
}

void TNapalm::BurnOut() {
  // Deletion is deferred, so the blob stays valid for the rest of this tick; it also leaves the
  // world's wind-affected list.
  World->DeleteLater(this, death_flag::Destroy);
  if (TGameWorld* game = GameWorldOf(World)) game->RemoveWindAffected(this);
}

void TNapalm::DealDamage() {
  TGameWorld* game = GameWorldOf(World);
  // A negative TurnCycle means no turn cycle is running; LastDamageCycle allows only one blast per
  // cycle.
  if (!game || !DamageAmmo || game->TurnCycle < 0 || LastDamageCycle >= game->TurnCycle) return;
  DamageAmmo->Distance = Distance;
  // The blast is centred where the blob lies in the world, not at the child's own place.
  const TVector3 local = DamageAmmo->Position;
  DamageAmmo->Position = GetWorldPosition();
  game->ApplyHit(*DamageAmmo, nullptr);
  DamageAmmo->Position = local;
  LastDamageCycle = game->TurnCycle;
  // Sets the strength of the next blast: with Damage 100 and TurnsBurning 4, the blasts after the
  // first deal 100, 75, 50 and 25, then the blob burns out; the first blast uses the child's own
  // Damage.
  if (TurnsBurning > 0)
    DamageAmmo->Damage = int32_t(int64_t(Damage) * (TurnsBurning - BurnCount) / TurnsBurning);
  // With no turns to burn it has dealt its one blast.
  if (TurnsBurning >= 0 && BurnCount < TurnsBurning)
    ++BurnCount;
  else
    BurnOut();
}

bool TNapalm::Process() {
  if (!World) return TPSFire::Process();
  // Leaving the world bounds ends the blob before any of its parts run.
  if (!InsideWorldBounds(*World, Position)) {
    BurnOut();
    return false;
  }
  FindParts();
  const bool result = TPSFire::Process();
  Flicker();
  Fall();
  if (!Landed) return result;
  const TLandscape* ground = MappedLandscape(World);
  // A negative ScorchTimeout scorches on every tick; at most 30 scorches, each a crater of radius
  // 384, darken the ground.
  if (ground && (ScorchTimeout < 0 || World->TickCount - LastScorchTick > ScorchTimeout) &&
      ScorchCount < kMaxScorches) {
    ground->Map->Crater(kScorchRadius, false, Position.X, Position.Y, Position.Z, 0, kScorchDarkening);
    LastScorchTick = World->TickCount;
    ++ScorchCount;
  }
  if (TGameWorld* game = GameWorldOf(World)) game->PlayFireSound(Position);
  DealDamage();
  return result;
}
