// TTank, a player's tank: a hull with the barrel as its first child, weapons,
// hit points (the item's Health) and the turn-based gunnery: barrel angle and
// power steered towards wanted values a little every tick, weapon and
// ammunition selection, firing with recoil, several shots per turn, and the
// computer player's state.
#pragma once

#include <array>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include "game/rc_vehicle.h"

class TACAmmo;
class TGameWorld;
class TShell;
class TWeapon;

namespace tank_property {
inline constexpr std::string_view TeamID = "Team ID";
inline constexpr std::string_view TankColor = "Tank color";
inline constexpr std::string_view MaxHitPoints = "Max hit points";
inline constexpr std::string_view Weapons = "Weapons";
inline constexpr std::string_view GunSpacing = "Distance between guns";
inline constexpr std::string_view AI = "AI";
inline constexpr std::string_view CorrectFire = "Correct fire";
inline constexpr std::string_view TankFiring = "Tank firing";
inline constexpr std::string_view Behaviour = "Behaviour";
}  // namespace tank_property

// Who drives a tank (TTank::Controller).
namespace tank_controller {
constexpr int32_t Human = 2;
constexpr int32_t Easy = 3;
constexpr int32_t Medium = 4;
constexpr int32_t Hard = 5;
}  // namespace tank_controller

// Values of TTank::AimStatus.
namespace aim_status {
constexpr int32_t None = 0;
constexpr int32_t Solved = 1;
constexpr int32_t CannotAim = 2;
constexpr int32_t OnTarget = 3;  // barrel and power on target
}  // namespace aim_status

inline constexpr int32_t kAmmoPreferences = 19;
inline constexpr int32_t kBeamCount = 4;
inline constexpr float kNoImpactY = -210000;  // LastImpact.Y while there is none

class TTank : public TRCVehicle {
 public:
  static const TItemClass Class;
  TTank(std::string_view Name, TWorld* World, TItem* Parent);
  ~TTank() override;
  const TItemClass& GetClass() const override { return Class; }

  void Initialize() override;
  // Also sets the hit points to "Max hit points".
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // Beams, recoil, the vehicle's step, repeated shots, steering and the
  // computer player, barrel turn and power change.
  bool Process() override;
  // Hit points; at 0 or below the tank explodes and leaves the world.
  void SetHealth(int32_t H) override;

  // Ready for a new game at SpawnPosition, with the default weapons.
  virtual void Reset();
  // The next (or previous) weapon and ammunition that has projectiles left.
  virtual void SelectWeapon(bool Forward);
  // Remembers where the first shell of its last shot came down.
  virtual void RecordLanding(const TShell& Shell);
  // Moves barrel and power towards AimAngle and TargetPower; true when
  // neither has to move.
  virtual bool Steer();
  // The computer player's ballistic solution for Point, worked out in the
  // frame turned by FrameAngle about Z, in which the effective gravity
  // (NegGravity, minus its size) points straight down. Sets AimAngle,
  // TargetPower and AimStatus; false when the shot cannot be made.
  virtual bool SolveShot(const TVector3& Point, float NegGravity, float FrameAngle);
  // SolveShot in the frame of the world's gravity plus the wind.
  virtual bool AimAt(const TVector3& Point);
  // Fires the selected weapon at TargetPower along the aim angle.
  virtual void Fire();
  // The end of the barrel in world coordinates.
  virtual TVector3 GetMuzzlePoint() const;
  virtual void FireWhenReady();
  virtual void ApplyCorrection();
  // The computer player's state machine: plan, steer, fire.
  virtual void RunAI();
  // Chooses target, ammunition, angle and power.
  virtual void PlanTurn();
  // HullPitch and CurrentAngle from the pose; AimAngle kept within the barrel's reach.
  virtual void UpdateAngles();

  TGameWorld* GameWorld() const;
  // The power that steering and firing can reach towards Wanted: within
  // MinPower and the ammunition's "Max power"; the current power when no
  // ammunition is selected.
  int32_t ReachablePower(int32_t Wanted) const;
  TWeapon* SelectedWeapon() const;
  bool IsComputerPlayer() const { return Controller >= tank_controller::Easy && Controller <= tank_controller::Hard; }

  int32_t AimStatus = aim_status::None;
  TTank* Target = nullptr;
  TVector3 AimPoint{};
  TVector3 LastImpact{0, kNoImpactY, 0};  // where its last fired ammunition hit the ground
  int32_t TargetPower = 0;
  bool Active = false;  // its turn
  bool Fired = false;   // it has fired this turn
  bool UnlimitedAmmo = false;
  std::vector<std::unique_ptr<TWeapon>> WeaponSlots;  // one per weapon template; may be empty
  TACAmmo* CurrentAmmo = nullptr;                     // a child of the selected weapon
  int32_t WeaponIndex = -1, AmmoIndex = 0;
  int32_t AmmoLeft = 0;
  int32_t ShotsLeft = 0;   // shots still to fire this turn
  int32_t ShotsFired = 0;  // in the current sequence
  int32_t LastShotTick = 0;
  TItem* Barrel = nullptr;  // first child; turns about Z
  float HullPitch = 0;
  float BarrelAngle = std::numbers::pi_v<float> / 4;  // relative to the hull
  float BarrelMin = 0, BarrelMax = std::numbers::pi_v<float>;
  float LowFallbackAngle = std::numbers::pi_v<float> / 4, HighFallbackAngle = 1.3089969f;
  int32_t MinPower = 1;
  int32_t PowerLimit = 2400;
  int32_t PowerChange = 0;  // -1, 0, +1
  int32_t PowerStep = 1;    // power change per tick
  int32_t Power = 0;
  int32_t BarrelLength = 0;
  int32_t BarrelTurn = 0;  // degrees per tick
  int32_t MaxHitPoints = 0;
  int32_t GunSpacing = 0;
  int32_t TeamID = 0;
  uint32_t TankColor = 0;
  int32_t Score = 10000;
  int32_t Kills = 0;
  int32_t Controller = tank_controller::Human;
  float PowerCorrection = 0;
  float LastShotAngle = 0, LastShotPower = -1;  // of its last recorded shell
  TVector3 LastShotLanding{};
  TTank* LastHitTank = nullptr;  // first tank its ammunition hit
  int32_t LastHitCycle = -100;   // and in which turn cycle
  int32_t PlanAmmo = -1;
  TItem* Beams[kBeamCount] = {};  // laser beam lines; not owned
  int32_t BeamLife = 0;
  bool Dead = false;
  int32_t ShellsInFlight = 0;
  int32_t RecoilTicks = 0, RecoilLength = 15;
  float AimAngle = std::numbers::pi_v<float> / 4;  // wanted absolute barrel angle
  float CurrentAngle = 0;
  TVector3 SpawnPosition{};
  int32_t AIState = 0;
  bool CorrectFire = true, TankFiring = true;
  int32_t Behaviour = 3;
  float AimError = 0;
  std::array<float, kAmmoPreferences> AmmoPreference{};

 private:
  void RemoveExpiredBeams();
  // Moves the barrel by Distance along its own X axis.
  void ShiftBarrel(float Distance);
  void OrientBarrel();
};
