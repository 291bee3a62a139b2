// The game application's director camera: what it knows of the game each tick,
// how its views become the orbit camera, the view keys and mouse taking over
// for a while, the slowed moment of a game's decisive kill; and the frame
// measures of the run statistics.
#include "game/app/rc_app.h"

#include <algorithm>
#include <cmath>

#include "basics/run_counters.h"
#include "engine/actors/ammo.h"
#include "engine/fx/fx_explosion.h"
#include "engine/gui/gui_item.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/render/dx8_renderer.h"
#include "engine/terrain/landscape.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

constexpr float kGroundClearance = 300;
constexpr float kEaseShare = 0.1f;        // of the way to the planned view, per tick
constexpr int32_t kUserTicks = 130;       // about 4 s without input before the director goes on
constexpr int32_t kBlastTicks = 40;       // a blast this young is still news
constexpr int32_t kSlowTicks = 45;        // ticks of the slowed moment
constexpr int32_t kSlowFactor = 3;
constexpr float kFarShare = 0.9f;         // of the far clip distance: the sea's edge

bool InGame(const TTank* tank) { return tank && !tank->Dead && tank->Health > 0; }

// The tank's own volumes (not its barrel or effects) as a box in the world.
void BodyBox(const TItem& item, TVector3& low, TVector3& high) {
  low = high = item.Position;
  bool any = false;
  for (const TCollisionVolume* v = item.CollisionBody.First.get(); v; v = v->Next.get()) {
    const TVector3 a = VectorAdd(item.Position, VectorSub(v->Centre, v->Extents));
    const TVector3 b = VectorAdd(item.Position, VectorAdd(v->Centre, v->Extents));
    low = any ? TVector3{std::min(low.X, a.X), std::min(low.Y, a.Y), std::min(low.Z, a.Z)} : a;
    high = any ? TVector3{std::max(high.X, b.X), std::max(high.Y, b.Y), std::max(high.Z, b.Z)} : b;
    any = true;
  }
}

}  // namespace

bool TRCApp::UserMovesCamera() const {
  const uint8_t held[] = {HeldLeft, HeldForward, HeldBack, HeldRight, HeldQ, HeldE, HeldZ, HeldC};
  if (std::any_of(std::begin(held), std::end(held), [](uint8_t h) { return h != 0; })) return true;
  if (DragPan || DragRotate || DragZoom) return true;
  for (const TGUIItem* button : CameraButtons_)
    if (button && (button->Flags & item_flag::Visible) && button->MouseInside) return true;
  // The wheel, a drag or the centre button moved the orbit since the last tick.
  const TOrbit& last = LastOrbit_;
  return Orbit.X != last.X || Orbit.Y != last.Y || Orbit.Z != last.Z || Orbit.Pitch != last.Pitch ||
         Orbit.Yaw != last.Yaw || Orbit.LogDistance != last.LogDistance;
}

TLens TRCApp::CameraLens() const {
  if (!Renderer()) return {};
  return TLens::Of(Renderer()->View.FieldOfView, Renderer()->View.Aspect);
}

void TRCApp::RestartDirector() {
  Director_.Reset();
  DirectorSteering_ = false;
  UserIdleTicks_ = kUserTicks;
  EndSlowMotion();
  LastOrbit_ = Orbit;
}

void TRCApp::EndSlowMotion() {
  if (SlowTicks_ > 0 && World) World->TickLength = NormalTickLength_;
  SlowTicks_ = 0;
}

void TRCApp::DirectCamera() {
  TGameWorld* game = GameWorld();
  TLandscape* landscape = World ? WorldLandscape(*World) : nullptr;
  const THCNMap* map = landscape ? landscape->Map : nullptr;
  if (!game || !map) return;
  const size_t inGame = size_t(std::count_if(game->Tanks.begin(), game->Tanks.end(), InGame));
  // The kill that decides a game plays slowly for a moment.
  if (inGame == 1 && TanksInGame_ >= 2 && SlowTicks_ == 0 && !World->Paused) {
    NormalTickLength_ = World->TickLength;
    World->TickLength = NormalTickLength_ * kSlowFactor;
    SlowTicks_ = kSlowTicks;
  } else if (SlowTicks_ > 0 && --SlowTicks_ == 0) {
    World->TickLength = NormalTickLength_;
  }
  TanksInGame_ = inGame;
  UserIdleTicks_ = UserMovesCamera() ? 0 : std::min(UserIdleTicks_ + 1, kUserTicks);
  if (UserIdleTicks_ < kUserTicks) {
    DirectorSteering_ = false;
    return;
  }
  const float cell = float(map->CellSize);
  const TGroundHeight ground = [map, cell](float x, float z) { return float(map->GetHeight(x, z)) + cell; };
  TDirectorScene scene;
  for (const TTank* tank : game->Tanks) {
    if (!InGame(tank)) continue;
    if (tank == game->CurrentTank) scene.Shooter = int32_t(scene.Tanks.size());
    scene.Tanks.push_back(tank->Position);
  }
  const TTank* current = game->CurrentTank;
  scene.Turn = DirectorTurn_;
  scene.Fired = current && current->Fired;
  scene.HumanAiming = !DemoMode && current && current->Controller == tank_controller::Human && !current->Fired;
  if (game->Shells)
    for (int32_t i = 0; i < game->Shells->ChildCount(); ++i)
      // A tank's shots; the debris a blast throws belongs to the blast's view.
      if (const auto* ammo = dynamic_cast<const TAmmo*>(game->Shells->Child(i)); ammo && ammo->Shooter && !ammo->FirstTick)
        scene.Flights.push_back({ammo->Position, VectorSub(ammo->Position, ammo->PreviousPosition)});
  for (int32_t i = 0; i < World->RootCount(); ++i)
    if (const auto* blast = dynamic_cast<const TFXExplosion*>(World->RootItem(i));
        blast && blast->ExplosionSize > 0 && blast->Age() < kBlastTicks)
      scene.Blasts.push_back(blast->Position);
  scene.Gravity = World->Gravity;
  scene.Wind = game->Wind;
  scene.HalfWidth = landscape->MaxX;
  scene.Ground = ground;

  const TDirection direction = Director_.Plan(scene, CameraLens());
  const TDirectorView wanted = ClearOfGround(direction.View, ground, kGroundClearance);
  if (!DirectorSteering_) {
    DirectorView_ = {{Orbit.X, Orbit.Y, Orbit.Z}, Orbit.Yaw, Orbit.Pitch, std::exp(Orbit.LogDistance)};
    DirectorSteering_ = true;
  }
  DirectorView_ = direction.Cut ? wanted : ClearOfGround(EaseView(DirectorView_, wanted, kEaseShare), ground, kGroundClearance);
  Transitioning = false;
}

void TRCApp::OrbitFromDirector() {
  // After the view keys' limits: the director may come nearer than they allow.
  Orbit.X = DirectorView_.Target.X;
  Orbit.Y = DirectorView_.Target.Y;
  Orbit.Z = DirectorView_.Target.Z;
  Orbit.Yaw = DirectorView_.Yaw;
  Orbit.Pitch = DirectorView_.Pitch;
  Orbit.Roll = 0;
  Orbit.LogDistance = std::log(std::max(DirectorView_.Distance, 1.0f));
}

void TRCApp::ZoomOnAimingTank() {
  const TGameWorld* game = GameWorld();
  const TTank* tank = game ? game->CurrentTank : nullptr;
  if (DemoMode || !tank || tank->Controller != tank_controller::Human || tank->Fired) return;
  if (Orbit.LogDistance == LastOrbit_.LogDistance || Orbit.X != LastOrbit_.X || Orbit.Y != LastOrbit_.Y) return;
  // Nearer or farther from the tank, which stays where it is in the picture.
  const float scale = std::exp(Orbit.LogDistance - LastOrbit_.LogDistance);
  Orbit.X = tank->Position.X + (Orbit.X - tank->Position.X) * scale;
  Orbit.Y = tank->Position.Y + (Orbit.Y - tank->Position.Y) * scale;
}

void TRCApp::MeasureView() {
  const TGameWorld* game = GameWorld();
  const TRenderer* renderer = Renderer();
  if (!game || !renderer) return;
  const uint32_t ticksSince = uint32_t(World->TickCount - MeasuredTick_);
  MeasuredTick_ = World->TickCount;
  if (GUIState != gui_state::Play || World->Paused || game->Tanks.empty()) {
    ViewMeter_.OtherFrame();
    return;
  }
  const TRenderView& view = renderer->View;
  TSightScene scene;
  scene.Width = view.ViewportWidth;
  scene.Height = view.ViewportHeight;
  if (InGame(game->CurrentTank)) {
    scene.HasCurrentTank = true;
    BodyBox(*game->CurrentTank, scene.CurrentLow, scene.CurrentHigh);
  }
  for (const TTank* tank : game->Tanks)
    if (InGame(tank)) {
      TVector3 low, high;
      BodyBox(*tank, low, high);
      scene.Tanks.push_back(VectorScale(VectorAdd(low, high), 0.5f));
    }
  for (int32_t i = 0; i < World->RootCount(); ++i)
    if (const auto* blast = dynamic_cast<const TFXExplosion*>(World->RootItem(i))) {
      scene.Blasts.push_back(blast->Position);
      // A muzzle flash (no size, no crater) is not a blast to be seen.
      if (blast->ExplosionSize > 0 && uint32_t(blast->Age()) < ticksSince) scene.NewBlasts.push_back(blast->Position);
    }
  const TCamera& camera = view.Camera;
  const float far = view.Far * kFarShare;
  scene.Horizon = {camera.X + std::sin(camera.Yaw) * far, 0, camera.Z + std::cos(camera.Yaw) * far};
  const TProjector project = [renderer](const TVector3& point) {
    TVector4 screen;
    renderer->ProjectPoint(screen, point);
    return screen;
  };
  ViewMeter_.PlayFrame(LookAtFrame(scene, project), World->ProcessTime, RunCounters);
}
