// TGameWorld: construction, templates, the tank list, turns, wind, the
// end-of-turn pause and the game-over count.
#include "engine/items/engine_item_classes.h"
#include "game/game_world.h"

#include <algorithm>
#include <functional>

#include "basics/run_counters.h"
#include "engine/actors/actor.h"
#include "engine/audio/audio_manager.h"
#include "engine/fx/particle_system.h"
#include "engine/render/renderer.h"
#include "game/game_ammo.h"
#include "game/game_commands.h"
#include "game/sound_placement.h"
#include "game/tank.h"
#include "game/weapon.h"

namespace {

// Runs the game's turns on top of the engine world. Tanks cloned from templates are kept in Tanks
// sorted by X. NextTurn walks that list round-robin and redraws the wind, while Frame waits for a
// fired shot to land and every tank to settle, then posts TurnOver after a pause. Process moves
// queued items out of the Shells group, turns AmmoHit and RemoveItem events into hit handling and
// deferred deletions, runs the inherited step, flushes deletions (dropping dead particle systems
// from WindAffected first) and then counts toward game over. Weapon, ammunition, tank and
// explosion templates are held apart from the scene, and ammunition is addressed by one index
// counted across all weapons.
constexpr float kMaxWind = 4;
constexpr float kWindDrift = 0.1f;          // times a random value in [-4, 4]
constexpr int32_t kNewWindChance = 8;       // one draw in eight blows a new wind
// Frame posts TurnOver first at the start tick plus 61, then on every later qualifying frame until
// NextTurn resets TurnEndTick.
constexpr int32_t kTurnEndPause = 60;       // ticks
// CheckGameOver posts GameOver each time EndCounter reaches this and restarts the count, so a lone
// survivor triggers it every 240 steps.
constexpr int32_t kGameOverTicks = 240;

template <typename TKind>
void RegisterAll(TWorld& World, std::span<const TKind* const> Classes) {
  // Classes are registered in span order.
  for (const TKind* itemClass : Classes) World.RegisterItemClass(*itemClass);
}

// Spawned ammunition lives in the Shells group, or among the root items of a
// scene without that group.
bool AmmoInFlight(const TGameWorld& World) {
  // With a Shells group, any child at all counts as in flight; only the root-list fallback checks
  // for TACAmmo.
  if (World.Shells) return World.Shells->ChildCount() != 0;
  for (int32_t i = 0; i < World.RootCount(); ++i)
    if (dynamic_cast<const TACAmmo*>(World.RootItem(i))) return true;
  return false;
}

}  // namespace

TGameWorld* GameWorldOf(TWorld* World) { return dynamic_cast<TGameWorld*>(World); }

TGameWorld::TGameWorld(TDStream* Stream, std::span<const TItemClass* const> ItemClasses,
                       std::span<const TResourceClass* const> ResourceClasses, TClock Clock)
    : TWorld(Stream, EngineItemClasses(), ResourceClasses, std::move(Clock)) {
  // The base receives only the engine classes; the actor, game and caller's classes follow in that
  // order.
  RegisterAll(*this, ActorItemClasses());
  RegisterAll(*this, GameItemClasses());
  RegisterAll(*this, ItemClasses);
  Drag = 0.01f;
}

TGameWorld::~TGameWorld() {
  // Tanks and TankTemplates hold pointers they do not own, so clearing only forgets them;
  // ClearTanks also frees the retired tanks.
  ClearTanks();
  TankTemplates.clear();
}

// ---- Templates ----

int32_t TGameWorld::AddWeaponTemplate(std::string_view Name) {
  auto* weapon = dynamic_cast<TWeapon*>(FindItem(Name, true));
  if (!weapon) return -1;
  // Ownership moves from the scene to WeaponTemplates; if the scene does not hand the weapon back,
  // nothing is added and -1 is returned.
  std::unique_ptr<TItem> detached = RemoveItem(weapon);
  if (!detached) return -1;
  // The released pointer is the weapon found above, so the static_cast restores its type.
  WeaponTemplates.emplace_back(static_cast<TWeapon*>(detached.release()));
  return int32_t(WeaponTemplates.size()) - 1;
}

TACAmmo* TGameWorld::GetAmmoByIndex(int32_t Index, int32_t& WeaponIndex, int32_t& AmmoIndex) const {
  // Only TACAmmo children use up an index. With weapon 0 holding [ammo, trace, ammo] and weapon 1
  // holding [ammo], Index 2 gives WeaponIndex 1, AmmoIndex 0; AmmoIndex is a child position, not
  // an ammunition count.
  int32_t counted = 0;
  for (int32_t w = 0; w < int32_t(WeaponTemplates.size()); ++w) {
    const TWeapon& weapon = *WeaponTemplates[size_t(w)];
    for (int32_t a = 0; a < weapon.ChildCount(); ++a) {
      auto* ammo = dynamic_cast<TACAmmo*>(weapon.Child(a));
      if (!ammo) continue;
      if (counted++ == Index) {
        WeaponIndex = w;
        AmmoIndex = a;
        return ammo;
      }
    }
  }
  // Also reached for a negative Index, since counted starts at 0 and only grows.
  WeaponIndex = -1;
  AmmoIndex = 0;
  return nullptr;
}

TACAmmo* TGameWorld::GetAmmo(int32_t Index) const {
  int32_t weapon, ammo;
  return GetAmmoByIndex(Index, weapon, ammo);
}

int32_t TGameWorld::GlobalAmmoIndex(int32_t WeaponIndex, int32_t AmmoIndex) const {
  int32_t weapon, ammo;
  // Walks global indices upward until GetAmmoByIndex runs out; an AmmoIndex naming a child that is
  // not ammunition never matches, giving -1.
  for (int32_t index = 0; GetAmmoByIndex(index, weapon, ammo); ++index)
    if (weapon == WeaponIndex && ammo == AmmoIndex) return index;
  return -1;
}

void TGameWorld::AdoptExplosionTemplates() {
  // A new group replaces and destroys the previous templates; without one, the old templates stay.
  if (TItem* explosions = FindItem("Explosions", false)) ExplosionTemplates = RemoveItem(explosions);
}

int32_t TGameWorld::AddTankTemplate(TTank* Template) {
  if (!Template) return -1;
  Template->PowerLimit = 2400;
  Template->MinPower = 1;
  Template->Power = 800;
  TankTemplates.push_back(Template);
  return int32_t(TankTemplates.size()) - 1;
}

// ---- Tanks ----

TTank* TGameWorld::AddTank(int32_t TemplateIndex, const TVector3& Position) {
  // TemplateIndex indexes TankTemplates, in AddTankTemplate order.
  if (TemplateIndex < 0 || TemplateIndex >= int32_t(TankTemplates.size())) return nullptr;
  std::unique_ptr<TItem> clone = TankTemplates[size_t(TemplateIndex)]->Clone();
  auto* tank = dynamic_cast<TTank*>(clone.get());
  if (!tank) return nullptr;
  // The scan from the end places the tank after every tank whose current X is not greater. With
  // tanks at X 10 and 30, a new tank at 20 goes between them, and one at 30 goes after both, so
  // equal X keeps arrival order.
  auto place = Tanks.end();
  while (place != Tanks.begin() && (*(place - 1))->Position.X > Position.X) --place;
  // Tanks keeps a raw pointer; the world takes ownership at AddItem below, so the pointer stays
  // valid after clone is moved.
  Tanks.insert(place, tank);
  tank->PowerLimit = 2400;
  tank->MinPower = 1;
  tank->Power = 800;
  tank->SpawnPosition = Position;
  tank->Reset();
  AddItem(std::move(clone));
  return tank;
}

void TGameWorld::RemoveTank(int32_t ItemIndex) {
  // ItemIndex is a root-list index, not an index into Tanks.
  if (ItemIndex < 0 || ItemIndex >= RootCount()) return;
  TItem* item = RootItem(ItemIndex);
  if (item && item == CurrentTank) CurrentTank = nullptr;
  const auto found = std::find(Tanks.begin(), Tanks.end(), item);
  if (found == Tanks.end()) return;
  // Stepping CurrentIndex back when the removed tank is at or before it makes NextTurn's increment
  // land on the tank that followed the current one. With [A, B, C] and B current (1), removing B
  // leaves 0, and NextTurn moves to 1, which is C.
  if (CurrentIndex >= int32_t(found - Tanks.begin())) --CurrentIndex;
  Tanks.erase(found);
}

void TGameWorld::RetireTank(TTank& Tank) {
  // The last retired tank is CheckGameOver's winner fallback when no tank is left.
  if (std::unique_ptr<TItem> kept = RemoveItem(&Tank)) RetiredTanks.push_back(std::move(kept));
}

void TGameWorld::ClearTanks() {
  Tanks.clear();
  CurrentTank = nullptr;
  CurrentIndex = -1;
  // Destroys the retired tanks still held.
  RetiredTanks.clear();
}

std::unique_ptr<TItem> TGameWorld::RemoveItemAt(int32_t I) {
  // Only root tanks leave Tanks here; the base then removes the item from the root list.
  if (I >= 0 && I < RootCount() && dynamic_cast<TTank*>(RootItem(I))) RemoveTank(I);
  return TWorld::RemoveItemAt(I);
}

void TGameWorld::ClearWorld() {
  ClearTanks();
  ClearWindAffected();
  // The queued items belong to the scene about to be cleared.
  PendingRootMoves.clear();
  // Groups still in the scene go with it.
  for (TItem** group : {&Traces, &Shells})
    if (*group && !(*group)->Parent && (*group)->Index >= 0 && (*group)->Index < RootCount() &&
        RootItem((*group)->Index) == *group)
      *group = nullptr;
  // The base clears the scene after the game's lists are emptied, so they hold no pointers to
  // destroyed items.
  TWorld::ClearWorld();
}

int32_t TGameWorld::CountUnsettled() const {
  return int32_t(std::count_if(Tanks.begin(), Tanks.end(),
                               [](const TTank* tank) { return tank->SettleState != settle_state::Settled; }));
}

// List is appended to, not cleared, so the count includes entries it already had; a tank exactly
// at Radius is left out.
int32_t TGameWorld::TanksInRange(const TVector3& Position, std::vector<TTank*>& List, float Radius) const {
  for (TTank* tank : Tanks)
    if (Radius == 0 || VectorSqrLength(VectorSub(tank->Position, Position)) < Radius * Radius) List.push_back(tank);
  return int32_t(List.size());
}

// ---- Turns ----

void TGameWorld::NewGame() {
  TurnCycle = 1;
  TurnEndTick = -1;
  // The first wind is drawn here, and ChangeWind then drifts or redraws it and pushes its drift to
  // the particle systems.
  Wind = RandomSigned(kMaxWind);
  ChangeWind();
  Notifications.Post(game_command::TurnOver);
  WinnerPosted = false;
  // Lets CheckGameOver count this game as finished exactly once.
  FinishCounted = false;
  ++RunCounters.GamesStarted;
}

void TGameWorld::ChangeWind() {
  // A draw other than 0 drifts the wind, clamped to the range: from 3.9, a drift of +0.4 gives
  // 4.3, which is held at 4.
  if (RandomInt(kNewWindChance) != 0)
    Wind = std::clamp(Wind + RandomSigned(kMaxWind) * kWindDrift, -kMaxWind, kMaxWind);
  else
    Wind = RandomSigned(kMaxWind);
  // The drift is 0.7 times the wind along X, so a wind of 2 pushes particles by 1.4.
  const TVector3 drift = WindDrift();
  for (TParticleSystem* system : WindAffected) {
    system->Acceleration = drift;
    // Only direct particle-system children of a listed system are updated.
    for (const auto& child : system->Children)
      if (auto* part = dynamic_cast<TParticleSystem*>(child.get())) part->Acceleration = drift;
  }
}

// ---- Wind-affected systems and deferred moves ----

void TGameWorld::AddWindAffected(TParticleSystem* System) {
  if (System) WindAffected.push_back(System);
}

void TGameWorld::RemoveWindAffected(TParticleSystem* System) {
  const auto found = std::find(WindAffected.begin(), WindAffected.end(), System);
  if (found == WindAffected.end()) return;
  *found = WindAffected.back();
  WindAffected.pop_back();
}

void TGameWorld::MoveToRootLater(TItem* Item) {
  // Root items are ignored. A duplicate entry is harmless, since Process moves an item only while
  // it is still in Shells.
  if (Item && Item->Parent) PendingRootMoves.push_back(Item);
}

void TGameWorld::FlushDeletions() {
  if (!WindAffected.empty()) {
    // Runs before the base destroys the deleted items, so WindAffected is left without pointers to
    // systems inside them.
    const std::function<void(TItem&)> forget = [&](TItem& Item) {
      if (auto* system = dynamic_cast<TParticleSystem*>(&Item)) RemoveWindAffected(system);
      for (const auto& child : Item.Children)
        if (child) forget(*child);
    };
    for (TItem* item : PendingDeletions)
      if (item) forget(*item);
  }
  TWorld::FlushDeletions();
}

void TGameWorld::NextTurn() {
  TurnEndTick = -1;
  // With a single tank, that tank is not deactivated.
  if (Tanks.size() > 1 && CurrentTank) {
    TTank& last = *CurrentTank;
    last.PowerChange = 0;
    // Power is capped at the current ammunition's maximum.
    if (last.CurrentAmmo) last.Power = std::min(last.Power, last.CurrentAmmo->MaxPower);
    last.BarrelTurn = 0;
    last.Active = false;
  }
  if (Tanks.empty()) {
    CurrentIndex = -1;
    CurrentTank = nullptr;
    return;
  }
  // Wrapping past the last tank starts a new turn cycle. With 3 tanks, index 2 becomes 0 and
  // TurnCycle grows; from -1 (a new game) the index becomes 0 and the cycle stays.
  if (CurrentIndex < int32_t(Tanks.size()) - 1) {
    ++CurrentIndex;
  } else {
    CurrentIndex = 0;
    ++TurnCycle;
  }
  ChangeWind();
  TTank* tank = CurrentTank = Tanks[size_t(CurrentIndex)];
  tank->Active = true;
  tank->Fired = false;
  tank->ShellsInFlight = 0;
  tank->AIState = 0;
  // If no ammunition is left, SelectWeapon(true) is tried first; a tank still empty is set to -1
  // health and OutOfAmmo is posted, but it stays current.
  if (tank->AmmoLeft == 0) {
    tank->SelectWeapon(true);
    if (tank->AmmoLeft == 0) {
      tank->SetHealth(-1);
      PostItems(game_command::OutOfAmmo, tank);
    }
  }
  // Fast ticks apply only while a computer player has the turn.
  TickLength = FastAI && CurrentTank && CurrentTank->IsComputerPlayer() ? FastTickInterval : TickInterval;
}

void TGameWorld::Frame() {
  TWorld::Frame();
  // A turn is done when the current tank has fired, or when there is no current tank (for example,
  // after it was removed) and more than one tank remains.
  const bool turnDone = (CurrentTank && CurrentTank->Fired) || (!CurrentTank && Tanks.size() > 1);
  // TurnEndTick is not reset while waiting, so the pause counts from its first quiet tick even if
  // shells or unsettled tanks interrupt it.
  if (AmmoInFlight(*this) || CountUnsettled() != 0 || !turnDone) return;
  if (TurnEndTick == -1)
    TurnEndTick = TickCount;
  else if (TickCount - TurnEndTick > kTurnEndPause)
    Notifications.Post(game_command::TurnOver);
}

void TGameWorld::CheckGameOver() {
  // While two or more tanks remain, the game-over count stays at zero.
  if (Tanks.size() > 1) {
    EndCounter = 0;
    return;
  }
  // With one tank or none left, the 240th consecutive call posts GameOver.
  if (++EndCounter == kGameOverTicks) {
    PostItems(game_command::GameOver, CurrentTank);
    // Game over is posted again while no new game replaces this one; a world with no
    // game (a scene shown on its own) posts it too. Only a started game finishes, once.
    if (!FinishCounted) ++RunCounters.GamesFinished;
    FinishCounted = true;
    EndCounter = 0;
  }
  if (!WinnerPosted) {
    // When the last tanks go down together, the last of them to go held out longest.
    TItem* lastRetired = RetiredTanks.empty() ? nullptr : RetiredTanks.back().get();
    // The winner is the current tank, else the first remaining tank, else the last retired tank,
    // which may be null. It is posted once, because only NewGame clears WinnerPosted.
    PostItems(game_command::Winner, CurrentTank ? CurrentTank : Tanks.empty() ? lastRetired : Tanks.front());
    WinnerPosted = true;
  }
}

void TGameWorld::PostItems(int32_t Code, TItem* A, TItem* B) {
  // A null B selects the single-argument form.
  if (B)
    Notifications.Post(Code, ItemRefs.Ref(A), ItemRefs.Ref(B));
  else
    Notifications.Post(Code, ItemRefs.Ref(A));
}

// ---- Events ----

TCommandQueue& TGameWorld::Process() {
  // Only items still in the Shells group move: the pointer is compared, never followed, before.
  for (TItem* item : PendingRootMoves)
    if (Shells && std::any_of(Shells->Children.begin(), Shells->Children.end(),
                              [item](const auto& child) { return child.get() == item; }))
      MoveItem(item, nullptr);
  PendingRootMoves.clear();
  for (int32_t i = 0; i < Events.Count(); ++i) {
    const TCommand event = Events[i];
    if (event.Code == world_event::AmmoHit) {
      // The arguments are item references; a reference that no longer resolves, or that is not
      // ammunition, yields null, which HandleAmmoHit ignores.
      HandleAmmoHit(dynamic_cast<TACAmmo*>(ItemRefs.Get(event.Args[0])), ItemRefs.Get(event.Args[1]));
    } else if (event.Code == world_event::RemoveItem) {
      DeleteLater(ItemRefs.Get(event.Args[0]), death_flag::Destroy);
    }
  }
  // Events are handled before the inherited step. Deletions are flushed after it, so CheckGameOver
  // sees the tank list as this step left it.
  TCommandQueue& events = TWorld::Process();
  FlushDeletions();
  CheckGameOver();
  return events;
}

// Does nothing here; a host overrides it to show the text.
void TGameWorld::ShowMessage(const std::string&, uint32_t) {}

void TGameWorld::PlaySound(std::string_view Name) {
  // Played at gain 1 and pan 0.
  if (Audio)
    if (TSound* sound = Audio->FindSound(Name)) Audio->PlaySoundPlaced(sound, 1, 0);
}

void TGameWorld::PlaySound(std::string_view Name, const TVector3& Where) {
  if (!Audio) return;
  TSound* sound = Audio->FindSound(Name);
  if (!sound) return;
  // Without a renderer, the default placement is used.
  const TSoundPlacement placement = Renderer ? PlaceSound(Renderer->ViewMatrix, Where) : TSoundPlacement{};
  Audio->PlaySoundPlaced(sound, placement.Gain, placement.Pan);
}

bool TGameWorld::OutOfPlay(const TVector3& Position, const TVector3& Velocity, float Reach) const {
  if (Tanks.empty()) return false;
  // Example: with tanks at X -100 and 200 and Reach 50, a shell at X 260 moving right is out of
  // play, while at X 260 moving left it is not.
  float west = Tanks.front()->Position.X, east = west;
  for (const TTank* tank : Tanks) {
    west = std::min(west, tank->Position.X);
    east = std::max(east, tank->Position.X);
  }
  return (Position.X > east + Reach && Velocity.X >= 0) || (Position.X < west - Reach && Velocity.X <= 0);
}

void TGameWorld::PlayFireSound(const TVector3& Where) {
  // LastFireSound starts at INT32_MIN / 2, so the first call passes without the subtraction
  // overflowing.
  if (TickCount - LastFireSound < kFireSoundTicks) return;
  LastFireSound = TickCount;
  PlaySound("NapalmBurn", Where);
}
