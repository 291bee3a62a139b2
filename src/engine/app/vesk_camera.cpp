// The engine application's orbit camera: orbit and camera conversions, key and
// drag steering, transitions and shaking.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "basics/numeric.h"
#include "engine/app/vesk_app.h"
#include "engine/render/dx8_renderer.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// World units a unit of MoveCamera moves the target.
constexpr float kMoveScale = 128;
// Degrees of a camera key step.
constexpr float kTurnStep = 10;
// Log distance a unit of key zoom speed changes.
constexpr float kKeyZoomScale = 0.005f;
// Beyond this yaw difference a transition turns the other way round.
constexpr float kShortTurnLimit = 3.1582593f;

// With bytes of 0 or 1, the result is 1 when only on is held, −1 when only off is held, and 0 when
// both or neither are held.
float Held(uint8_t on, uint8_t off) { return float(on) - float(off); }

}  // namespace

float TVeskApp::ClampLogDistance(float logDistance) const {
  // The upper bound is at least MinLogDistance, so limits set the wrong way round collapse the
  // range to MinLogDistance.
  return std::clamp(logDistance, MinLogDistance, std::max(MinLogDistance, MaxLogDistance));
}

// The camera is placed e^LogDistance away from the target, behind it along the yaw and pitch
// direction. For example, LogDistance 0 with pitch and yaw 0 puts the camera one unit below the
// target's Z.
void TVeskApp::OrbitToCamera(const TOrbit& orbit, TCamera& camera) const {
  const float distance = std::exp(orbit.LogDistance);
  const float cosPitch = std::cos(orbit.Pitch);
  camera.X = orbit.X - distance * std::sin(orbit.Yaw) * cosPitch;
  camera.Y = orbit.Y - distance * std::sin(orbit.Pitch);
  camera.Z = orbit.Z - distance * std::cos(orbit.Yaw) * cosPitch;
  // Without a renderer, the field of view is set to 0.
  camera.FieldOfView = Renderer() ? Renderer()->View.FieldOfView : 0;
  camera.Pitch = orbit.Pitch;
  camera.Yaw = orbit.Yaw;
  camera.Roll = orbit.Roll;
}

// This is the inverse of OrbitToCamera: the target is placed e^logDistance ahead of the camera.
// Converting the result back with the same logDistance gives the camera's position again.
void TVeskApp::CameraToOrbit(const TCamera& camera, TOrbit& orbit, float logDistance) const {
  const float distance = std::exp(logDistance);
  const float cosPitch = std::cos(camera.Pitch);
  orbit.X = camera.X + distance * std::sin(camera.Yaw) * cosPitch;
  orbit.Y = camera.Y + distance * std::sin(camera.Pitch);
  orbit.Z = camera.Z + distance * std::cos(camera.Yaw) * cosPitch;
  orbit.Pitch = camera.Pitch;
  orbit.Yaw = camera.Yaw;
  orbit.Roll = camera.Roll;
  orbit.LogDistance = logDistance;
}

// At yaw 0 a side of 1 moves the target −128 in X, and a forward of 1 moves it +128 in Z. Other
// yaws rotate these two directions.
void TVeskApp::MoveCamera(float side, float forward) {
  const float cosYaw = std::cos(Orbit.Yaw), sinYaw = std::sin(Orbit.Yaw);
  Orbit.X -= cosYaw * side * kMoveScale;
  Orbit.X += sinYaw * forward * kMoveScale;
  Orbit.Z += cosYaw * forward * kMoveScale + sinYaw * side * kMoveScale;
}

void TVeskApp::TurnCamera(float pitch, float yaw) {
  // Degrees are quartered: a turn of 10 adds 2.5°, about 0.0436 radians. Pitch is subtracted and
  // clamped the same way as ClampLogDistance.
  Orbit.Yaw += yaw / 180 * kPi / 4;
  Orbit.Pitch = std::clamp(Orbit.Pitch - pitch / 180 * kPi / 4, MinPitch, std::max(MinPitch, MaxPitch));
}

void TVeskApp::FlyTo(const TCamera& camera) {
  TransitionStart = CurrentCamera;
  CurrentCamera = camera;
  // The start yaw is unwound by whole turns until it lies within the limit of the target's yaw.
  // For example, a start of 6 against a target of 0.2 becomes about −0.283, so the blend turns the
  // short way.
  while (std::fabs(TransitionStart.Yaw - camera.Yaw) > kShortTurnLimit)
    TransitionStart.Yaw -= float(Sign(TransitionStart.Yaw - camera.Yaw)) * 2 * kPi;
  TransitionT = 0;
  TransitionStep = kTransitionStep;
  Transitioning = true;
  // With TransitionT at 0, this first update sets CurrentCamera to the start camera, plus any
  // shake.
  UpdateCamera();
}

void TVeskApp::Shake(int32_t frames, float amplitude) {
  ShakeFramesLeft = ShakeFrames = frames;
  // The larger amplitude is kept, so a weak shake cannot shrink a strong one that is still
  // running. A frame count of 0 turns the shaking off.
  ShakeAmplitude = std::max(ShakeAmplitude, amplitude);
  Shaking = frames != 0;
}

void TVeskApp::SyncOrbit() {
  // TransitionT 1 makes the blend give the orbit camera alone. The orbit target is then re-placed
  // ahead of the current camera at the unchanged distance.
  TransitionT = 1;
  CameraToOrbit(CurrentCamera, Orbit, Orbit.LogDistance);
}

void TVeskApp::ComputeCamera(TCamera& camera) {
  OrbitToCamera(Orbit, camera);
  if (Transitioning) {
    const float t = TransitionT;
    const TCamera& from = TransitionStart;
    // Linear blend between the two cameras: at t = 0.25 each value is a quarter of the orbit
    // camera's and three quarters of the start's.
    camera.X = camera.X * t + from.X * (1 - t);
    camera.Y = camera.Y * t + from.Y * (1 - t);
    camera.Z = camera.Z * t + from.Z * (1 - t);
    camera.Pitch = camera.Pitch * t + from.Pitch * (1 - t);
    camera.Yaw = camera.Yaw * t + from.Yaw * (1 - t);
    camera.Roll = camera.Roll * t + from.Roll * (1 - t);
  }
  if (Shaking && ShakeFrames != 0) {
    // The strength falls from the full amplitude at the start of the shake to 0 at its end. For
    // example, 5 of 10 frames left gives sin(π/4) ≈ 0.707 of the amplitude, applied on each axis
    // as a random offset drawn from the seeded generator.
    const float strength = std::sin(float(ShakeFramesLeft) / float(ShakeFrames) * kPi / 2) * ShakeAmplitude;
    camera.X += strength * (2 * RandomUnit() - 1);
    camera.Y += strength * (2 * RandomUnit() - 1);
    camera.Z += strength * (2 * RandomUnit() - 1);
  }
}

void TVeskApp::UpdateCamera() {
  ComputeCamera(CurrentCamera);
  if (Transitioning) {
    // The step is snapped to 1 rather than overshooting: with 0.03, TransitionT reaches about 0.99
    // and then 1 after about 34 updates. Transitioning stays on at 1.
    if (1 - TransitionStep > TransitionT)
      TransitionT += TransitionStep;
    else
      TransitionT = 1;
    // While panning, the orbit is re-synced from the current camera on every update, which also
    // ends the blend.
    if (DragPan) SyncOrbit();
  }
  if (Shaking) {
    // Shaking stops on the update after the counter reaches 0. The amplitude is reset so that the
    // next Shake's maximum starts fresh.
    if (ShakeFramesLeft <= 0) {
      Shaking = false;
      ShakeAmplitude = 0;
    } else {
      --ShakeFramesLeft;
    }
  }
}

void TVeskApp::CameraControl() {
  const float speed = CameraSpeed;
  // Holding back zooms out. At the default speed of 5 that adds 0.025 to the log distance per
  // tick. Only modes 3 and 4 apply it.
  const float zoom = Held(HeldBack, HeldForward) * speed * kKeyZoomScale;
  // Mode 1 pans, mode 2 turns, and modes 3 and 4 move sideways, zoom and turn with Q, E, Z and C.
  // Any other mode only updates the camera.
  switch (CameraMode) {
    case 1:
      MoveCamera(Held(HeldRight, HeldLeft) * speed, Held(HeldForward, HeldBack) * speed);
      break;
    case 2:
      TurnCamera(Held(HeldForward, HeldBack) * kTurnStep, Held(HeldLeft, HeldRight) * kTurnStep);
      break;
    case 3:
    case 4:
      if (CameraMode == 3)
        MoveCamera(speed * Held(HeldRight, HeldLeft), 0);
      else
        Orbit.X += Held(HeldRight, HeldLeft) * (std::cos(CurrentCamera.Yaw) > 0 ? speed : -speed) * kMoveScale;
      Orbit.LogDistance = ClampLogDistance(Orbit.LogDistance + zoom);
      TurnCamera(Held(HeldZ, HeldC) * kTurnStep, Held(HeldQ, HeldE) * kTurnStep);
      break;
    default:
      break;
  }
  UpdateCamera();
}
