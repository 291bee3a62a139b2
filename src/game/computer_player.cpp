// TTank's computer player: the per-turn state machine (plan, steer, fire),
// the choice of target and ammunition by score, the lessons it keeps between
// turns, and the record of where its shots came down.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/laser.h"
#include "game/shells.h"
#include "game/tank.h"
#include "game/weapon.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kLandingAngleTolerance = 0.034906585f;  // 2 degrees
constexpr float kImpactKnownAbove = -200000;            // LastImpact.Y at or above it: an impact is known
constexpr float kShortShotShare = 4.0f / 9;             // (2/3)^2 of the squared aiming distance
constexpr float kLobRight = 1.2217305f;                 // 70 degrees
constexpr float kLobLeft = 1.9198622f;                  // 110 degrees
constexpr float kWrongHitPenalty = 80;
constexpr float kUsePenalty = 40;
constexpr float kRecovery = 10;  // per planned turn, back towards 0
constexpr float kLowestPreference = -100;
constexpr int32_t kWeakHitPoints = 100;
constexpr float kSelfHarmPenalty = 400;  // below every candidate that spares the shooter

// Randomness by level (easy, medium, hard).
struct TLevel {
  float ScoreNoise;
  float AimError;  // share of the horizontal distance, halved, that the aim may be off at first
};
constexpr TLevel kLevels[] = {{100, 0.8f}, {70, 0.4f}, {40, 0.2f}};

const TLevel& LevelOf(const TTank& Tank) { return kLevels[Tank.Controller - tank_controller::Easy]; }

// Global ammunition indexes of each list and what the list is for.
enum TCandidateKind : int32_t { ckGeneral, ckWeakTarget, ckKillShot, ckDominant, ckWeakSelf };
constexpr int32_t kGeneralAmmo[] = {0, 1, 9, 3, 4};
constexpr int32_t kWeakTargetAmmo[] = {5, 14, 6, 17, 18};
constexpr int32_t kKillShotAmmo[] = {10, 15, 11, 7};
constexpr int32_t kDominantAmmo[] = {2, 12};
constexpr int32_t kWeakSelfAmmo[] = {16, 8, 13};
// The lasers: worth a try at any target, since they are only fired with a
// clear line to its hull (and found useless at once otherwise).
constexpr int32_t kLaserAmmo[] = {11, 14, 12};

struct TCandidate {
  float Score;
  TTank* Target;
  int32_t Ammo;  // global ammunition index
};

float BaseScore(TCandidateKind Kind, float Preference, float Closeness) {
  switch (Kind) {
    case ckKillShot: return Preference + 130 + 40 * Closeness;
    case ckDominant: return Preference + 80 + 40 * (1 - Closeness);
    // A weak tank's strongest means, tried before the general kinds.
    case ckWeakSelf: return Preference + 110 + 40 * Closeness;
    default: return Preference + 100 + 40 * Closeness;
  }
}

class TCandidateList {
 public:
  TCandidateList(TTank& Self, TGameWorld& Game) : Self(Self), Game(Game) {}

  // Every usable (tank, ammunition) pair, best first. Empty with fewer than two tanks.
  const std::vector<TCandidate>& Build() {
    std::vector<TTank*> tanks;
    Game.TanksInRange(Self.Position, tanks, 0);
    if (tanks.size() < 2) return List;
    SortByDistance(tanks);
    const float ownX = Self.Position.X;
    const float nearest = std::fabs(ownX - tanks[1]->Position.X);
    const float farthest = std::fabs(ownX - tanks.back()->Position.X);
    int32_t strongest = tanks.back()->Health;
    for (const TTank* tank : tanks)
      if (tank != &Self) strongest = std::max(strongest, tank->Health);
    const bool dominant = Self.Health >= 2 * strongest;
    const bool weakSelf = Self.Health < kWeakHitPoints;

    for (TTank* target : tanks) {
      if (target == &Self) continue;
      const float closeness =
          farthest - nearest >= 1 ? 1 - (std::fabs(ownX - target->Position.X) - nearest) / (farthest - nearest) : 0;
      for (int32_t ammo : kGeneralAmmo) Score(*target, ammo, ckGeneral, closeness);
      for (int32_t ammo : kLaserAmmo) Score(*target, ammo, ckGeneral, closeness);
      if (target->Health < kWeakHitPoints)
        for (int32_t ammo : kWeakTargetAmmo) Score(*target, ammo, ckWeakTarget, closeness);
      for (int32_t ammo : kKillShotAmmo) {
        const TACAmmo* kind = Game.GetAmmo(ammo);
        if (kind && kind->Damage >= target->Health) Score(*target, ammo, ckKillShot, closeness);
      }
      if (dominant)
        for (int32_t ammo : kDominantAmmo) Score(*target, ammo, ckDominant, closeness);
      if (weakSelf)
        for (int32_t ammo : kWeakSelfAmmo) Score(*target, ammo, ckWeakSelf, closeness);
    }
    return List;
  }

 private:
  // Nearest first: a selection sort that swaps whenever a later tank is strictly nearer.
  void SortByDistance(std::vector<TTank*>& Tanks) const {
    const auto distance = [this](const TTank* Tank) {
      return VectorSqrLength(VectorSub(Tank->Position, Self.Position));
    };
    for (size_t i = 0; i + 1 < Tanks.size(); ++i)
      for (size_t j = i + 1; j < Tanks.size(); ++j)
        if (distance(Tanks[j]) < distance(Tanks[i])) std::swap(Tanks[i], Tanks[j]);
  }

  bool HasProjectiles(int32_t Ammo) const {
    int32_t weapon = -1, slot = 0;
    if (!Game.GetAmmoByIndex(Ammo, weapon, slot) || weapon >= int32_t(Self.WeaponSlots.size())) return false;
    const TWeapon* owned = Self.WeaponSlots[size_t(weapon)].get();
    return owned && owned->Count(slot) > 0;
  }

  // Whether the ammunition's blast (its load's spread too) may reach the
  // shooter when it comes down on the target.
  bool HurtsShooter(const TTank& Target, int32_t Ammo) const {
    const TACAmmo* kind = Game.GetAmmo(Ammo);
    if (!kind) return false;
    const float spread = kind->SubshellsPerShoot > 0 || kind->AmmoKind == ammo_kind::BombShell ? 2.0f : 1.25f;
    return std::fabs(Target.Position.X - Self.Position.X) < spread * float(kind->ExplosiveDamageRadius);
  }

  void Score(TTank& Target, int32_t Ammo, TCandidateKind Kind, float Closeness) {
    if (!HasProjectiles(Ammo)) return;
    float score = BaseScore(Kind, Self.AmmoPreference[size_t(Ammo)], Closeness);
    if (HurtsShooter(Target, Ammo)) score -= kSelfHarmPenalty;  // tried only when nothing else will do
    if (Target.LastHitCycle >= Game.TurnCycle - 1 && Target.LastHitTank == &Self) score += 50;  // revenge
    score += Self.World->RandomSigned(LevelOf(Self).ScoreNoise);
    // After every better candidate and before equal ones: of equals, the later is tried first.
    const auto place =
        std::find_if(List.begin(), List.end(), [score](const TCandidate& c) { return c.Score <= score; });
    List.insert(place, {score, &Target, Ammo});
  }

  TTank& Self;
  TGameWorld& Game;
  std::vector<TCandidate> List;
};

bool IsAmmoIndex(int32_t Index) { return Index >= 0 && Index < kAmmoPreferences; }

}  // namespace

void TTank::RecordLanding(const TShell& Shell) {
  if (!TankFiring || std::fabs(Shell.LaunchAngle - AimAngle) > kLandingAngleTolerance) return;
  LastShotPower = Shell.LaunchPower;
  LastShotAngle = Shell.LaunchAngle;
  LastShotLanding = Shell.Position;
  if (CorrectFire) ApplyCorrection();
}

void TTank::ApplyCorrection() {}

void TTank::FireWhenReady() {
  if (TankFiring && !Fired) Fire();
}

void TTank::RunAI() {
  if (!IsComputerPlayer()) return;
  switch (AIState) {
    case 0: PlanTurn(); break;
    case 1:
      if (AimStatus == aim_status::OnTarget) AIState = 2;
      break;
    case 2: FireWhenReady(); break;
  }
}

void TTank::PlanTurn() {
  TGameWorld* game = GameWorld();
  if (!game || !IsComputerPlayer()) return;
  // A shot that came down within two thirds of the way: lob the next one.
  if (LastImpact.Y >= kImpactKnownAbove && VectorSqrLength(VectorSub(Position, LastImpact)) <
                                               kShortShotShare * VectorSqrLength(VectorSub(Position, AimPoint)))
    AimAngle = AimAngle < kPi / 2 ? kLobRight : kLobLeft;
  // The last shot hit a tank it was not aimed at: that ammunition is less liked.
  if (LastHitCycle >= game->TurnCycle - 1 && IsAmmoIndex(PlanAmmo) && LastHitTank != Target)
    AmmoPreference[size_t(PlanAmmo)] = std::max(AmmoPreference[size_t(PlanAmmo)] - kWrongHitPenalty, kLowestPreference);

  AimStatus = aim_status::None;
  TCandidateList candidates(*this, *game);
  const std::vector<TCandidate>& list = candidates.Build();
  if (game->Tanks.size() < 2) return;
  for (float& preference : AmmoPreference) preference = std::min(preference + kRecovery, 0.0f);

  PlanAmmo = -1;
  const TTank* previousTarget = Target;
  bool taken = false;
  for (const TCandidate& candidate : list) {
    PlanAmmo = candidate.Ammo;
    game->GetAmmoByIndex(candidate.Ammo, WeaponIndex, AmmoIndex);
    const TWeapon* weapon = SelectedWeapon();
    AmmoLeft = weapon ? weapon->Count(AmmoIndex) : 0;
    CurrentAmmo = weapon ? weapon->Ammo(AmmoIndex) : nullptr;
    Target = candidate.Target;
    const float angle = AimAngle, error = AimError;
    if (Target != previousTarget) {
      AimAngle = AimAngle < kPi / 2 ? kPi / 4 : 3 * kPi / 4;
      AimError = LevelOf(*this).AimError;
    }
    // A laser's beam must meet the hull; the others land where the target stands.
    const bool laser = CurrentAmmo && CurrentAmmo->AmmoKind == ammo_kind::Laser;
    if (AimAt(laser ? HullCentre(*Target) : Target->Position)) {
      taken = true;
      break;
    }
    AimAngle = angle;
    AimError = error;
  }
  if (!taken) {
    // Fire at once as things stand; with nothing left of that ammunition, the next that has some.
    PlanAmmo = -1;
    AIState = 2;
    AimStatus = aim_status::OnTarget;
    const TWeapon* weapon = SelectedWeapon();
    if (!weapon || weapon->Count(AmmoIndex) <= 0) SelectWeapon(true);
    return;
  }
  AmmoPreference[size_t(PlanAmmo)] = std::max(AmmoPreference[size_t(PlanAmmo)] - kUsePenalty, kLowestPreference);
  AIState = 1;
}
