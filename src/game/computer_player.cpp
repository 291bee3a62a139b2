// TTank's computer player: the per-turn state machine (plan, steer, fire)
// and the record of where its shots came down.
#include <cmath>

#include "game/shells.h"
#include "game/tank.h"

namespace {
constexpr float kLandingAngleTolerance = 0.034906585f;  // 2 degrees
}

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
    case 0:
      PlanTurn();
      break;
    case 1:
      if (AimStatus == aim_status::OnTarget) AIState = 2;
      break;
    case 2:
      FireWhenReady();
      break;
  }
}

// Without a target search the plan is to fire at once with the barrel and
// power as they stand.
void TTank::PlanTurn() {
  PlanAmmo = -1;
  AIState = 2;
  AimStatus = aim_status::OnTarget;
}
