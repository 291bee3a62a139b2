// The game camera: the director's (rc_app_director.cpp), or the classic one that
// turns to the tank whose turn it is, follows the shells in flight and stays
// above the island; both move with the view keys and the on-screen buttons.
#include "game/app/rc_app.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/gui/gui_item.h"
#include "game/app/game_hud.h"
#include "engine/render/dx8_renderer.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;
// The view never looks straight down: the orbit would turn over.
constexpr float kLowestPitch = -85 * kDegree;
constexpr int32_t kPitchSteps = 79;
constexpr float kViewMargin = 0.1f;  // of the viewport's height, on every side
constexpr const char* kCameraButtons[] = {"CameraLeftBut", "CameraRightBut", "CameraUpBut", "CameraDownBut"};

}  // namespace

void TRCApp::FocusOn(const TVector3& point) {
  if (Renderer()) {
    TVector4 screen;
    Renderer()->ProjectPoint(screen, point);
    const float width = float(Renderer()->View.ViewportWidth), height = float(Renderer()->View.ViewportHeight);
    const float margin = height * kViewMargin;
    if (screen.W > 0 && screen.X >= margin && screen.X <= width - margin && screen.Y >= margin &&
        screen.Y <= height - margin) {
      SyncOrbit();
      return;
    }
  }
  Orbit.X = point.X;
  Orbit.Y = point.Y;
  Orbit.Z = point.Z;
  TCamera camera = CurrentCamera;
  OrbitToCamera(Orbit, camera);
  FlyTo(camera);
}

void TRCApp::FindCameraButtons() {
  for (size_t i = 0; i < CameraButtons_.size(); ++i) CameraButtons_[i] = FindGUIItem(kCameraButtons[i]);
}

void TRCApp::MoveCameraByButtons() {
  const float speed = float(CameraButtonSpeed);
  const float side = std::cos(CurrentCamera.Yaw) > 0 ? -speed : speed;
  // Left, right, up, down: along X or in and out.
  const float moves[][2] = {{20 * side, 0}, {-20 * side, 0}, {0, speed * 0.001f}, {0, -speed * 0.001f}};
  for (size_t i = 0; i < CameraButtons_.size(); ++i) {
    const TGUIItem* item = CameraButtons_[i];
    if (!item || !(item->Flags & item_flag::Visible) || !item->MouseInside) continue;
    const float fast = item->Pressed ? 3.0f : 1.0f;
    Orbit.X += moves[i][0] * fast;
    Orbit.LogDistance = ClampLogDistance(Orbit.LogDistance + moves[i][1] * fast);
  }
}

void TRCApp::ComputeCamera(TCamera& camera) {
  if (DirectorOn && DirectorSteering_) {
    OrbitFromDirector();
    TGUIVeskApp::ComputeCamera(camera);
  } else {
    ZoomOnAimingTank();
    ComputeClassicCamera(camera);
  }
  LastOrbit_ = Orbit;
}

void TRCApp::ComputeClassicCamera(TCamera& camera) {
  TGameWorld* game = GameWorld();
  TItem* shells = game ? game->Shells : nullptr;
  const bool flying = shells && shells->ChildCount() > 0 && !World->Paused;
  if (flying) {
    // The orbit target drifts towards the middle of the shells in flight.
    TVector3 centre{};
    const float share = 1.0f / float(shells->ChildCount());
    for (int32_t i = 0; i < shells->ChildCount(); ++i)
      if (const TItem* shell = shells->Child(i)) centre = VectorAdd(centre, VectorScale(shell->Position, share));
    Orbit.X += (centre.X - Orbit.X) * (0.2f + 0.1f * RandomUnit());
    Orbit.Y += (std::max(0.0f, centre.Y) - Orbit.Y) * (0.2f + 0.1f * RandomUnit());
  }
  TLandscape* landscape = World ? WorldLandscape(*World) : nullptr;
  const THCNMap* map = landscape ? landscape->Map : nullptr;
  if (!map) {
    TGUIVeskApp::ComputeCamera(camera);
    return;
  }
  const float cell = float(map->CellSize);
  const auto groundAt = [map, cell](float x, float z) { return float(map->GetHeight(x, z)) + cell; };
  Orbit.Z = 0;
  Orbit.X = std::clamp(Orbit.X, -landscape->MaxX, landscape->MaxX);
  Orbit.Z = std::clamp(Orbit.Z, -landscape->MaxZ, landscape->MaxZ);
  const float ground = groundAt(Orbit.X, Orbit.Z);
  const TTank* current = game ? game->CurrentTank : nullptr;
  if (!flying && (ground > Orbit.Y || !current || current->Position.Y < Orbit.Y))
    Orbit.Y += (ground - Orbit.Y) * 0.1f;
  // Looks further down, a little more each time, while the orbit's camera is
  // under the ground (a transition's blend passes low only for a moment).
  TCamera orbitCamera = camera;
  for (int32_t i = 1;; ++i) {
    OrbitToCamera(Orbit, orbitCamera);
    if (groundAt(orbitCamera.X, orbitCamera.Z) <= orbitCamera.Y || i > kPitchSteps || Orbit.Pitch <= kLowestPitch)
      break;
    Orbit.Pitch = std::max(kLowestPitch, Orbit.Pitch - float(i) * kDegree);
  }
  TGUIVeskApp::ComputeCamera(camera);
}
