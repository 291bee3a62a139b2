// TTank's tick and gunnery: recoil, repeated shots, steering the barrel and
// the power towards the wanted values, and firing.
#include <algorithm>
#include <cmath>

#include "basics/run_counters.h"
#include "engine/world/world.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/weapon.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180;
constexpr float kRecoilStep = 5;           // barrel travel per recoil tick
constexpr int32_t kPowerAcceleration = 5;  // power step growth per tick of change
// Slightly over half a turn, so an aim exactly opposite does not flip back and forth.
constexpr float kAimWrap = 3.1582593f;     // 181 degrees

TVector3 RowAxis(const TMatrix4& M, int32_t Row) { return {M[Row][0], M[Row][1], M[Row][2]}; }

}  // namespace

void TTank::OrientBarrel() {
  // The barrel's orientation is absolute about Z and rebuilt from BarrelAngle each time.
  if (Barrel) Barrel->SetOrientation(GetQuaternion({0, 0, 1}, BarrelAngle));
}

void TTank::ShiftBarrel(float Distance) {
  if (!Barrel) return;
  // The barrel's own X axis, so positive distances move it towards the muzzle.
  const TVector3 axis = RowAxis(QuaternionToMatrix(Barrel->Orientation), 0);
  Barrel->SetPosition(VectorAdd(Barrel->Position, VectorScale(axis, Distance)));
}

// Beams stay while BeamLife counts down. When it is spent, all beams are removed and
// ShellsInFlight is cleared.
void TTank::RemoveExpiredBeams() {
  const bool anyBeam = std::any_of(std::begin(Beams), std::end(Beams), [](const TItem* beam) { return beam; });
  if (!anyBeam) return;
  if (BeamLife > 0) {
    --BeamLife;
    return;
  }
  for (TItem*& beam : Beams) {
    if (beam && World) World->RemoveItem(beam);  // destroyed with the returned owner
    beam = nullptr;
  }
  ShellsInFlight = 0;
}

bool TTank::Process() {
  RemoveExpiredBeams();
  if (RecoilTicks > 0) {
    // Each tick moves the barrel forward one recoil step, undoing the backward shift made when
    // firing. RecoilLength 15 means 75 back, then 5 forward per tick over 15 ticks.
    ShiftBarrel(kRecoilStep);
    --RecoilTicks;
  }
  const bool result = TRCVehicle::Process();
  if (MappedLandscape(World)) {
    // On a mapped landscape the tank is kept in the Z = 0 plane.
    Position.Z = 0;
    SetPosition(Position);
  }
  // Later shots of a sequence wait the ammunition's LaunchTimeout ticks after the previous shot.
  if (ShotsLeft > 0 && CurrentAmmo && World->TickCount >= LastShotTick + CurrentAmmo->LaunchTimeout) Fire();
  if (Active && SettleState == settle_state::Settled) {
    Steer();
    RunAI();
  }
  if (BarrelTurn != 0) {
    // Turns by BarrelTurn degrees per tick, kept within the barrel's range.
    BarrelAngle = std::clamp(BarrelAngle + float(BarrelTurn) * kDegree, BarrelMin, BarrelMax);
    OrientBarrel();
  }
  if (WeaponIndex != -1 && CurrentAmmo) {
    Power = std::min(CurrentAmmo->MaxPower, std::max(MinPower, Power + PowerChange * PowerStep));
    // The step grows while power keeps changing, 1, 6, 11 and so on, and drops back to 1 once it
    // stops.
    PowerStep = PowerChange != 0 ? PowerStep + kPowerAcceleration : 1;
  }
  return result;
}

void TTank::UpdateAngles() {
  const TVector3 hull = RowAxis(WorldMatrix, 0);
  // The pitch is the hull X axis's angle from the world X axis, made negative when it points down.
  HullPitch = std::atan2(std::sqrt(hull.Y * hull.Y + hull.Z * hull.Z), hull.X);
  if (hull.Y < 0) HullPitch = -HullPitch;
  CurrentAngle = HullPitch + BarrelAngle;
  // Clamped to the barrel's reach, then shifted by full turns so it differs from the current angle
  // by at most 181 degrees.
  AimAngle = std::clamp(AimAngle, HullPitch + BarrelMin, HullPitch + BarrelMax);
  while (AimAngle - CurrentAngle > kAimWrap) AimAngle -= 2 * kPi;
  while (CurrentAngle - AimAngle > kAimWrap) AimAngle += 2 * kPi;
}

bool TTank::Steer() {
  // After firing, steering is off and the earlier turn and power change stay as they were.
  if (!TankFiring || Fired) return false;
  PowerChange = 0;
  BarrelTurn = 0;
  const int32_t kind = CurrentAmmo ? CurrentAmmo->AmmoKind : ammo_kind::Shell;
  // Homing missiles and lasers leave the power alone.
  if (kind != ammo_kind::HomingMissile && kind != ammo_kind::Laser) {
    const int32_t wanted = ReachablePower(TargetPower);
    // The step never exceeds the remaining gap. A gap of 3 with a step of 11 moves exactly 3.
    PowerStep = std::min(PowerStep, std::abs(wanted - Power));
    PowerChange = wanted > Power ? 1 : wanted < Power ? -1 : 0;
  }
  UpdateAngles();
  const float d = AimAngle - CurrentAngle;
  // Differences within one degree need no turn. Beyond three degrees the barrel turns three
  // degrees per tick.
  BarrelTurn = d > kDegree ? 1 : d < -kDegree ? -1 : 0;
  if (std::fabs(d) > 3 * kDegree) BarrelTurn *= 3;
  // On target within two degrees once the power is settled.
  if (std::fabs(d) < 2 * kDegree && PowerChange == 0) AimStatus = aim_status::OnTarget;
  return PowerChange == 0 && BarrelTurn == 0;
}

TVector3 TTank::GetMuzzlePoint() const {
  if (!Barrel) return Position;
  // The muzzle lies BarrelLength along the barrel's X axis.
  const TVector4 p = TransformPoint(Barrel->WorldMatrix, {float(BarrelLength), 0, 0});
  return {p.X, p.Y, p.Z};
}

int32_t TTank::ReachablePower(int32_t Wanted) const {
  if (WeaponIndex == -1 || !CurrentAmmo) return Power;
  return std::min(CurrentAmmo->MaxPower, std::max(MinPower, Wanted));
}

void TTank::Fire() {
  TWeapon* weapon = SelectedWeapon();
  if (!Active || !weapon || weapon->Count(AmmoIndex) <= 0) return;
  Power = ReachablePower(TargetPower);
  UpdateAngles();
  // The barrel snaps to the aim angle before the shot, whatever steering had reached.
  BarrelAngle = AimAngle - HullPitch;
  OrientBarrel();
  const TVector3 muzzle = GetMuzzlePoint();
  // A tank without a barrel fires from its hull along the aim angle.
  const TVector3 direction = Barrel ? VectorSetLength(RowAxis(Barrel->WorldMatrix, 0), 1)
                                    : TVector3{std::cos(AimAngle), std::sin(AimAngle), 0};
  const TGameWorld* game = GameWorld();
  weapon->Fire(AmmoIndex, muzzle, direction, Power, game && game->CurrentTank == this);
  ++RunCounters.Shots;
  LastShotTick = World->TickCount;
  AmmoLeft = weapon->Count(AmmoIndex);
  // Shifts back only by what recoil has already returned. Fresh, that is 15 × 5 = 75. With 5
  // recoil ticks left it is 50, so the total offset is again 75.
  ShiftBarrel(float(RecoilTicks - RecoilLength) * kRecoilStep);
  RecoilTicks = RecoilLength;
  Fired = true;
  if (TGameWorld* world = GameWorld()) world->SpawnExplosion("ExpFlash", muzzle);
}
