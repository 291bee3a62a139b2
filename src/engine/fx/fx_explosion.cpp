// The explosion effect: binding its children, its timeline and its crater.
#include "engine/fx/fx_explosion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "basics/numeric.h"
#include "engine/fx/billboard.h"
#include "engine/fx/particle_system.h"
#include "engine/scenery/plane.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/world.h"

// This registers the class name together with the factory that makes a TFXExplosion.
const TItemClass TFXExplosion::Class = {"TFXExplosion", CreateItemOf<TFXExplosion>};

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The tick Ticks after Start. Times come from data: their sums and
// differences are taken in 64 bits.
int64_t TickAfter(int32_t Start, int32_t Ticks) { return int64_t(Start) + Ticks; }

// sin of the share of Duration that has passed since Delay, a quarter turn
// at most: a fast start that eases out.
float EaseOut(int32_t Age, int32_t Delay, int32_t Duration) {
  // The result is (Age - Delay) / Duration of a quarter turn, with negative values taken as 0.
  // Delay 10, Duration 20 and Age 20 give pi/4, and sin(pi/4) = 0.707.
  return std::sin(std::max(float(int64_t(Age) - Delay) / float(Duration) * kHalfPi, 0.0f));
}

uint32_t WithAlpha(uint32_t Color, int32_t Alpha) {
  // The alpha is kept within 0..255 and put in the top byte, and the RGB bytes are kept. Alpha 75
  // on 0xFF102030 gives 0x4B102030.
  return uint32_t(std::clamp(Alpha, 0, 255)) << 24 | (Color & 0x00FFFFFF);
}

// Rnd((1 - L) x Alpha).
int32_t FadedAlpha(float L, uint32_t Alpha) { return int32_t(std::nearbyint((1 - L) * float(Alpha))); }

// Adding 0.5 and truncating rounds halves up for the non-negative sizes used here: 1.5 becomes 2.
int32_t HalfUp(float V) { return SaturatedInt(int64_t(std::trunc(V + 0.5f))); }

template <typename TKind>
TKind* ChildOfKind(const TItem& Item, std::string_view Name) {
  // The result is null unless the child found by the name lookup is of kind TKind.
  return dynamic_cast<TKind*>(Item.FindChild(Name, true));
}

}  // namespace

TFXExplosion::TFXExplosion(std::string_view Name, TWorld* World, TItem* Parent) : TItem(Name, World, Parent) {
  // A new explosion is bound to its children and left idle, with Processed cleared and its
  // shockwave and flare hidden.
  StartEffect(false);
}

// ---- Children ----

void TFXExplosion::BindChildren() {
  auto* shockwave = ChildOfKind<TPlane>(*this, "Shockwave");
  // The colour is captured only when a different shockwave is found. Rebinding the same one keeps
  // the original colour, not the faded one it is showing.
  if (shockwave && shockwave != Shockwave) {
    ShockwaveColor = shockwave->GetColor();
    ShockwaveAlpha = ShockwaveColor >> 24;
  }
  Shockwave = shockwave;
  auto* flare = ChildOfKind<TBillboard>(*this, "Flare");
  // The same holds for the flare: its full size and colour are captured only when the flare is
  // new.
  if (flare && flare != Flare) {
    FlareColor = flare->BillboardColor;
    FlareAlpha = FlareColor >> 24;
    FlareWidth = flare->Width;
    FlareHeight = flare->Height;
  }
  Flare = flare;
  // The particle systems keep no captured state, so they are simply looked up again.
  Core = ChildOfKind<TParticleSystem>(*this, "Core");
  Smoke = ChildOfKind<TParticleSystem>(*this, "Smoke");
}

void TFXExplosion::StartEffect(bool Go) {
  // This reset uses the pointer bound before, and happens before BindChildren looks the children
  // up again.
  if (Go && Shockwave && Age() < ShockwaveDuration) {
    // A ring still growing starts again from nothing.
    Shockwave->SetScale({0, 0, 0});
    Shockwave->SetColor(ShockwaveColor);
  }
  BindChildren();
  if (Go) {
    // Processed marks whether the effect is running; a start without Go stops it.
    Flags |= item_flag::Processed;
    for (auto [system, startY] : {std::pair{Core, CoreStartY}, std::pair{Smoke, SmokeStartY}}) {
      if (!system) continue;
      // Each emitter goes back to its start height and takes the drift as its acceleration.
      system->SetPosition({0, startY, 0});
      system->Acceleration = Drift;
    }
  } else {
    Flags &= ~item_flag::Processed;
  }
  // Both are hidden until RunShockwave and RunFlare show them once their delay has passed.
  if (Shockwave) Shockwave->Hide();
  if (Flare) Flare->Hide();
  // Every particle-system child is initialised, not only Core and Smoke.
  for (auto& child : Children)
    if (auto* system = dynamic_cast<TParticleSystem*>(child.get())) {
      // Initialising takes the acceleration from a particle-system parent only: the drift stays.
      system->Initialize();
    }
}

TItem* TFXExplosion::SetChild(int32_t I, std::unique_ptr<TItem> C) {
  TItem* child = TItem::SetChild(I, std::move(C));
  // Binding runs only when the last slot is set, so children set in index order are bound once,
  // after all of them are in.
  if (child && I == ChildCount() - 1) BindChildren();
  return child;
}

std::unique_ptr<TItem> TFXExplosion::RemoveChild(TItem* C) {
  std::unique_ptr<TItem> removed = TItem::RemoveChild(C);
  // The child is gone (or destroyed): forget it, and keep the effect going.
  if (C == Shockwave) Shockwave = nullptr;
  if (C == Flare) Flare = nullptr;
  BindChildren();
  return removed;
}

// ---- Properties ----

int32_t TFXExplosion::SetProperties(const TProperties& List) {
  // Base properties come first, then every effect value; anything missing reads as 0.
  const int32_t result = TItem::SetProperties(List);
  using namespace fx_explosion_property;
  CoreEmitDelay = GetPropertyValue(List, fx_explosion_property::CoreEmitDelay, 0);
  CoreEmitAmount = GetPropertyValue(List, fx_explosion_property::CoreEmitAmount, 0);
  CoreEmitDuration = GetPropertyValue(List, fx_explosion_property::CoreEmitDuration, 0);
  CoreElevation = GetPropertySingle(List, fx_explosion_property::CoreElevation, 0);
  CoreStartY = GetPropertySingle(List, fx_explosion_property::CoreStartY, 0);
  SmokeElevation = GetPropertySingle(List, fx_explosion_property::SmokeElevation, 0);
  SmokeStartY = GetPropertySingle(List, fx_explosion_property::SmokeStartY, 0);
  SmokeEmitAmount = GetPropertyValue(List, fx_explosion_property::SmokeEmitAmount, 0);
  SmokeEmitDuration = GetPropertyValue(List, fx_explosion_property::SmokeEmitDuration, 0);
  SmokeDelay = GetPropertyValue(List, fx_explosion_property::SmokeDelay, 0);
  ExplosionSize = GetPropertySingle(List, fx_explosion_property::ExplosionSize, 0);
  LifeTime = GetPropertyValue(List, fx_explosion_property::LifeTime, 0);
  ShockwaveDelay = GetPropertyValue(List, fx_explosion_property::ShockwaveDelay, 0);
  ShockwaveDuration = GetPropertyValue(List, fx_explosion_property::ShockwaveDuration, 0);
  FlareDelay = GetPropertyValue(List, fx_explosion_property::FlareDelay, 0);
  FlareDuration = GetPropertyValue(List, fx_explosion_property::FlareDuration, 0);
  LightSourceColor = uint32_t(GetPropertyValue(List, fx_explosion_property::LightSourceColor, 0));
  // The core moves to its start height and keeps its X and Z, then is initialised with that
  // position.
  if (Core) {
    const TVector3 at = Core->GetPosition();
    Core->SetPosition({at.X, CoreStartY, at.Z});
    Core->Initialize();
  }
  // The effect starts when there are no children or the first slot holds a child; an empty first
  // slot skips the start.
  if (Children.empty() || Children.front()) StartEffect(true);
  // The countdown to deletion restarts with every property update.
  TicksLeft = LifeTime;
  return result;
}

void TFXExplosion::GetProperties(TProperties& List) const {
  TItem::GetProperties(List);
  using namespace fx_explosion_property;
  // These are the same names, in the same order, that SetProperties reads.
  AddProperty(List, fx_explosion_property::CoreEmitDelay, ptInteger, CoreEmitDelay);
  AddProperty(List, fx_explosion_property::CoreEmitAmount, ptInteger, CoreEmitAmount);
  AddProperty(List, fx_explosion_property::CoreEmitDuration, ptInteger, CoreEmitDuration);
  AddSingleProperty(List, fx_explosion_property::CoreElevation, CoreElevation);
  AddSingleProperty(List, fx_explosion_property::CoreStartY, CoreStartY);
  AddSingleProperty(List, fx_explosion_property::SmokeElevation, SmokeElevation);
  AddSingleProperty(List, fx_explosion_property::SmokeStartY, SmokeStartY);
  AddProperty(List, fx_explosion_property::SmokeEmitAmount, ptInteger, SmokeEmitAmount);
  AddProperty(List, fx_explosion_property::SmokeEmitDuration, ptInteger, SmokeEmitDuration);
  AddProperty(List, fx_explosion_property::SmokeDelay, ptInteger, SmokeDelay);
  AddSingleProperty(List, fx_explosion_property::ExplosionSize, ExplosionSize);
  AddProperty(List, fx_explosion_property::LifeTime, ptInteger, LifeTime);
  AddProperty(List, fx_explosion_property::ShockwaveDelay, ptInteger, ShockwaveDelay);
  AddProperty(List, fx_explosion_property::ShockwaveDuration, ptInteger, ShockwaveDuration);
  AddProperty(List, fx_explosion_property::FlareDelay, ptInteger, FlareDelay);
  AddProperty(List, fx_explosion_property::FlareDuration, ptInteger, FlareDuration);
  AddProperty(List, fx_explosion_property::LightSourceColor, ptColor, int32_t(LightSourceColor));
}

// ---- Timeline ----

void TFXExplosion::DigCrater() {
  TLandscape* landscape = World ? WorldLandscape(*World) : nullptr;
  const THCNMap* map = landscape ? landscape->Map : nullptr;
  if (!map) return;
  // The blast position is taken relative to the landscape, in the map's own coordinates.
  const TVector3 p = VectorSub(GetWorldPosition(), landscape->GetWorldPosition());
  // No crater is dug at or below the bottom of the map's thickness; a NaN height also fails this
  // test.
  if (!(p.Y > -map->Thickness)) return;
  // The height above the ground is at least 0. Size 5 at 2 units above the ground gives a radius
  // of trunc(5 + 0.5 - 2) = 3.
  const float above = std::max(p.Y - float(map->GetHeight(p.X, p.Z)), 0.0f);
  // Radius <= 0 digs nothing: a blast higher above the ground than its size leaves it whole.
  landscape->MakeCrater(std::trunc(ExplosionSize + 0.5f - above), p.X, p.Z);
}

void TFXExplosion::RunEmitter(TParticleSystem* System, int32_t Delay, int32_t Duration, int32_t Amount,
                              float Elevation, float StartY) {
  const int32_t age = Age();
  // The emitter runs for the ticks Delay through Delay + Duration - 1: Delay 5 and Duration 10
  // give ticks 5 to 14.
  if (!System || age < Delay || age >= TickAfter(Delay, Duration)) return;
  // Amount particles are emitted on each tick of the window.
  System->Emit(float(Amount));
  const TVector3 at = System->GetPosition();
  // The emitter rises linearly from its start height: Elevation 0.5 at 4 ticks past Delay puts it
  // at StartY + 2.
  System->SetPosition({at.X, float(int64_t(age) - Delay) * Elevation + StartY, at.Z});
}

void TFXExplosion::RunShockwave() {
  if (!Shockwave) return;
  const int32_t age = Age();
  const int64_t end = TickAfter(ShockwaveDelay, ShockwaveDuration);
  // On exactly the last tick the ring gets back its full scale and original colour and is hidden,
  // ready for a later start.
  if (age == end) {
    Shockwave->SetScale({1, 1, 1});
    Shockwave->SetColor(ShockwaveColor);
    Shockwave->Hide();
  } else if ((Shockwave->Flags & item_flag::Processed) && ShockwaveDelay < age && age < end) {
    // Delay 0, Duration 4 and age 2 give l = 0.707, so an alpha of 255 fades to Rnd(0.293 x 255) =
    // 75.
    const float l = EaseOut(age, ShockwaveDelay, ShockwaveDuration);
    Shockwave->SetScale({l, l, l});
    Shockwave->SetColor(WithAlpha(ShockwaveColor, FadedAlpha(l, ShockwaveAlpha)));
    // Show is called only while the ring is hidden, that is, on its first growing tick.
    if (!(Shockwave->Flags & item_flag::Visible)) Shockwave->Show();
  }
}

void TFXExplosion::RunFlare() {
  if (!Flare) return;
  const int32_t age = Age();
  const int64_t end = TickAfter(FlareDelay, FlareDuration);
  if (age == end) {
    // The flare's captured full size and colour come back on its last tick, just as for the
    // shockwave.
    Flare->SetSize(FlareWidth, FlareHeight);
    Flare->SetColor(FlareColor);
    Flare->Hide();
  } else if ((Flare->Flags & item_flag::Processed) && FlareDelay < age && age < end) {
    const float l = EaseOut(age, FlareDelay, FlareDuration);
    // The flare grows with the eased share: at l = 0.5, a width of 2000 gives 1000.
    Flare->SetSize(HalfUp(l * float(FlareWidth)), HalfUp(l * float(FlareHeight)));
    Flare->SetColor(WithAlpha(FlareColor, FadedAlpha(l, FlareAlpha)));
    if (!(Flare->Flags & item_flag::Visible)) Flare->Show();
  }
}

bool TFXExplosion::Process() {
  // Every step below reads the Age() that the base Process leaves.
  const bool result = TItem::Process();
  // The crater is dug once, on the tick halfway through the smoke emission, using integer
  // division: SmokeDelay 10 and SmokeEmitDuration 5 give tick 12.
  if (Age() == TickAfter(SmokeDelay, SmokeEmitDuration / 2)) DigCrater();
  RunEmitter(Core, CoreEmitDelay, CoreEmitDuration, CoreEmitAmount, CoreElevation, CoreStartY);
  RunEmitter(Smoke, SmokeDelay, SmokeEmitDuration, SmokeEmitAmount, SmokeElevation, SmokeStartY);
  RunShockwave();
  RunFlare();
  // With LifeTime 3, TicksLeft goes 3, 2, 1, 0 and the fourth call ends the effect. LifeTime 0
  // ends it on the first call.
  if (TicksLeft < 1) {
    // The emitters return to their start heights and stop emitting.
    for (auto [system, startY] : {std::pair{Core, CoreStartY}, std::pair{Smoke, SmokeStartY}}) {
      if (!system) continue;
      const TVector3 at = system->GetPosition();
      system->SetPosition({at.X, startY, at.Z});
      system->EmissionStopped = true;
    }
    // The item is not deleted inside its own Process; it asks the world to destroy it later.
    if (World) World->DeleteLater(this, death_flag::Destroy);
  } else {
    --TicksLeft;
  }
  return result;
}
