// The health sliders that float over the tanks, sized by their distance.
#include <algorithm>
#include <cmath>

#include "engine/actors/actor.h"
#include "engine/gui/slider.h"
#include "engine/render/renderer.h"
#include "game/app/game_hud.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

// Red when empty, through yellow, to green when full; the alpha is the slider's own.
uint32_t HealthColor(int32_t Value, int32_t Max, uint32_t Alpha) {
  // A zero or negative maximum counts as empty, which gives pure red.
  const float share = Max > 0 ? std::clamp(float(Value) / float(Max), 0.0f, 1.0f) : 0;
  // At share 0.75, red is lround(127.5) = 128 and green is 255; at exactly 0.5, both are 255,
  // which is yellow.
  const uint32_t red = share < 0.5f ? 255 : uint32_t(std::lround(255 * (1 - share) * 2));
  const uint32_t green = share > 0.5f ? 255 : uint32_t(std::lround(255 * share * 2));
  // Only the alpha byte of the slider's colour is kept; blue is fixed at 0x30.
  return (Alpha & 0xFF000000u) | red << 16 | green << 8 | 0x30;
}

}  // namespace

void TGameHud::Frame() {
  TGameWorld* world = World();
  TRenderer* renderer = Renderer();
  const int32_t tanks = world ? int32_t(world->Tanks.size()) : 0;
  for (int32_t i = 0; i < kHealthSliders; ++i) {
    TSlider* slider = HealthSliders_[size_t(i)];
    if (!slider) continue;
    // Slider i follows tank i; without a renderer, or past the last tank, the slider is hidden, so
    // PlaceSlider is only reached with a renderer.
    TTank* tank = i < tanks && renderer ? world->Tanks[size_t(i)] : nullptr;
    if (!tank) {
      if (slider->Flags & item_flag::Visible) slider->Hide();
      continue;
    }
    PlaceSlider(*slider, *tank, float(renderer->View.ViewportWidth));
  }
  PlaceAimMarker();
}

void TGameHud::PlaceSlider(TSlider& Slider, const TTank& Tank, float ViewportWidth) {
  const TRenderer& renderer = *Renderer();
  Slider.SetMaxValue(Tank.MaxHitPoints);
  Slider.SetValue(Tank.Health);
  const uint32_t color = HealthColor(Slider.Value, Slider.MaxValue, Slider.Color);
  if (color != Slider.Color) Slider.SetColor(color);
  const TVector3 position = Tank.GetPosition();
  TVector4 screen;
  renderer.ProjectPoint(screen, {position.X, position.Y + kSliderLift, position.Z});
  // A point at or behind the camera plane (W <= 0) would project mirrored, so the slider is hidden
  // instead.
  if (screen.W <= 0) {
    if (Slider.Flags & item_flag::Visible) Slider.Hide();
    return;
  }
  // A tank at the camera (or a damaged field of view) must not make it endless.
  const TCamera& camera = renderer.View.Camera;
  const float distance = std::max(1.0f, std::sqrt(VectorSqrLength(VectorSub(position, {camera.X, camera.Y, camera.Z}))));
  const float tangent = std::tan(camera.FieldOfView / 2);
  // Width falls with distance: a size of 200, a viewport of 1000 px, a tangent of 1 and a distance
  // of 10000 give 20 px; a non-positive tangent gives the whole viewport.
  float width = tangent > 0 ? CollisionSize(Tank) * ViewportWidth / (tangent * distance) : ViewportWidth;
  width = std::clamp(width, 0.0f, ViewportWidth);
  Slider.SetSize(width, Slider.Height);
  // The slider is centred horizontally on the projected point, with its top edge at the point's
  // height.
  Slider.SetLeftTop(screen.X - Slider.ActualWidth() / 2, screen.Y);
  if (!(Slider.Flags & item_flag::Visible)) Slider.Show();
}
