// TGameWorld, the world of the artillery game: the tanks in X order and whose
// turn it is, the wind, the weapon and tank templates; it turns ammunition
// hits into explosions, damage and points, ends turns and games, and tells
// the game application what happened through Notifications (game_commands.h).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/world.h"

class TACAmmo;
class TAudioManager;
class TParticleSystem;
class TTank;
class TWeapon;

class TGameWorld : public TWorld {
 public:
  // Registers the actor and game item classes, then ItemClasses.
  TGameWorld(TDStream* Stream, std::span<const TItemClass* const> ItemClasses = {},
             std::span<const TResourceClass* const> ResourceClasses = {}, TClock Clock = nullptr);
  ~TGameWorld() override;

  // ---- Overrides ----
  // A tank leaves Tanks before it leaves the root list.
  std::unique_ptr<TItem> RemoveItemAt(int32_t I) override;
  // The scene's tanks go with it.
  void ClearWorld() override;
  // Deleted particle systems, and those among a deleted item's descendants,
  // leave WindAffected first.
  void FlushDeletions() override;
  // The inherited frame, then the end-of-turn pause: 60 ticks after the shells
  // have landed and the tanks settled, TurnOver is posted.
  void Frame() override;
  // Ammunition hits and removals, the inherited step, the deletions, then the
  // game-over count.
  TCommandQueue& Process() override;

  // ---- Templates ----
  // Detaches the scene's weapon called Name as a template; its index, -1 when
  // there is no such weapon.
  int32_t AddWeaponTemplate(std::string_view Name);
  // The Index-th ammunition template counting weapon by weapon, child by
  // child; null (outs -1 and 0) past the end.
  TACAmmo* GetAmmoByIndex(int32_t Index, int32_t& WeaponIndex, int32_t& AmmoIndex) const;
  TACAmmo* GetAmmo(int32_t Index) const;
  // The global index of a weapon's ammunition; -1 if there is none.
  int32_t GlobalAmmoIndex(int32_t WeaponIndex, int32_t AmmoIndex) const;
  // Takes the scene's group "Explosions" out of the scene as ExplosionTemplates:
  // the effects there are templates, neither processed nor drawn.
  void AdoptExplosionTemplates();
  // Registers a tank template (still owned by whoever holds it); -1 for none.
  int32_t AddTankTemplate(TTank* Template);

  // ---- Tanks and turns ----
  // A clone of the template placed at Position, after every tank whose X is
  // not greater, reset and added to the world; null for a bad index.
  TTank* AddTank(int32_t TemplateIndex, const TVector3& Position);
  // Forgets the tank at root index ItemIndex, keeping CurrentIndex on the turn order.
  void RemoveTank(int32_t ItemIndex);
  // Takes a destroyed tank out of the scene; it stays alive (its score and
  // kills are read after the game) until the tanks are cleared.
  void RetireTank(TTank& Tank);
  // No tanks, no current tank.
  void ClearTanks();
  // Turn cycle 1, a random wind, TurnOver posted for the first turn.
  void NewGame();
  // Tanks that have not settled on the ground.
  int32_t CountUnsettled() const;
  // Appends the tanks nearer than Radius to Position (all for 0); returns the list length.
  int32_t TanksInRange(const TVector3& Position, std::vector<TTank*>& List, float Radius) const;
  // Damage to the tank hit or to the tanks within the explosive radius, kills,
  // and the shooter's points.
  virtual void ApplyHit(TACAmmo& Ammo, TItem* HitObject);
  // The next tank in X order becomes current (a new turn cycle after the
  // last); a tank left without ammunition blows itself up.
  void NextTurn();
  // Wind drifts by up to 0.4, or, one time in eight, blows anew.
  void ChangeWind();
  // What the wind does to smoke and fire: the drift of their particles.
  TVector3 WindDrift() const { return {Wind * 0.7f, 0, 0}; }
  // Particle systems that ChangeWind gives the new drift (with their
  // particle-system children). Removing one that is not listed does nothing.
  void AddWindAffected(TParticleSystem* System);
  void RemoveWindAffected(TParticleSystem* System);
  void ClearWindAffected() { WindAffected.clear(); }
  // Moves Item out of its group into the root list after this tick's items
  // have been processed (an item may not leave its group while the group walks
  // its children).
  void MoveToRootLater(TItem* Item);

  // ---- Spawning ----
  // A flying clone of an ammunition template fired by Tank (may be null), in
  // the Shells group, with a clone of its "ShellTrace" child in Traces; null
  // when the Shells group is full.
  TACAmmo* SpawnAmmo(TItem& Template, const TVector3& Position, TTank* Tank);
  // Adds a live projectile to the Shells group (the root list without one);
  // null, and Item destroyed, when the group is full.
  TItem* AddToShells(std::unique_ptr<TItem> Item);
  // Starts a clone of the explosion effect of that name from the Explosions
  // group, drifting with the wind, and posts the camera shake; null when
  // the group has no such effect.
  TItem* SpawnExplosion(std::string_view Name, const TVector3& Position);
  // Whether a projectile at Position moving with Velocity can no longer come
  // down within Reach of any tank: it is farther than Reach beyond every tank
  // along X and flies on away from them. False without tanks.
  bool OutOfPlay(const TVector3& Position, const TVector3& Velocity, float Reach) const;
  // Plays the named sound when there is an audio manager that has it:
  // centred at its own level, or placed by where it happens relative to the
  // camera (PlaceSound) when there is a renderer.
  void PlaySound(std::string_view Name);
  void PlaySound(std::string_view Name, const TVector3& Where);
  // The sound of fire (napalm, a burning tree) at Where; the world plays it
  // at most once every kFireSoundTicks, so that many fires make one sound.
  void PlayFireSound(const TVector3& Where);
  static constexpr int32_t kFireSoundTicks = 70;
  // Message hook: a host may show what the game world reports.
  virtual void ShowMessage(const std::string& Text, uint32_t Colour);

  std::vector<TTank*> Tanks;  // in ascending X of their placement; root items
  std::vector<TParticleSystem*> WindAffected;  // not owned
  std::vector<TTank*> TankTemplates;  // not owned
  std::vector<std::unique_ptr<TWeapon>> WeaponTemplates;
  TTank* CurrentTank = nullptr;
  int32_t CurrentIndex = -1;
  int32_t TurnCycle = 1;
  int32_t LastFireSound = INT32_MIN / 2;  // tick count of the last fire sound
  float Wind = 0;                             // acceleration along X, -4 .. 4
  std::unique_ptr<TItem> ExplosionTemplates;  // explosion effects by name
  TItem* Traces = nullptr;                    // groups in the scene: live traces and ammunition
  TItem* Shells = nullptr;
  int32_t TickInterval = 30, FastTickInterval = 15;  // tick lengths in ms
  bool FastAI = false;
  int32_t EndCounter = 0;    // ticks with at most one tank left
  int32_t TurnEndTick = -1;  // tick count when the end-of-turn pause began
  bool WinnerPosted = false;
  bool FinishCounted = true;  // no game started yet: nothing to count as finished
  TAudioManager* Audio = nullptr;  // not owned

 private:
  void HandleAmmoHit(TACAmmo* Ammo, TItem* Hit);
  // The Shells group holds as many live projectiles as it may.
  bool ShellsFull() const;
  // Sets burning the trees of the scene's Trees group that the blast meets
  // and whose foot lies within Radius of its centre.
  void IgniteTrees(const TCollisionBody& Blast, float Radius);
  void CheckGameOver();
  // Posts a command whose arguments are items.
  void PostItems(int32_t Code, TItem* A, TItem* B = nullptr);

  std::vector<std::unique_ptr<TItem>> RetiredTanks;
  std::vector<TItem*> PendingRootMoves;  // items of the Shells group; not owned
};

// The world as the game world, or null.
TGameWorld* GameWorldOf(TWorld* World);

// The game's item classes, in registration order.
std::span<const TItemClass* const> GameItemClasses();
