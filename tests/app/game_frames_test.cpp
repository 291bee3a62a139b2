// The game as the program shows it, on the real OpenGL device offscreen with
// the data set of the build: a level started as the demo starts it, effects
// spawned where the test wants them, and frames read back and compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <filesystem>

#include "app_test_support.h"
#include "basics/temp_folder.h"
#include "engine/fx/fx_explosion.h"
#include "engine/render/dx8_renderer.h"
#include "engine/scenery/plane.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "game/app/rc_app.h"
#include "game/game_world.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/gl/gl_offscreen_window.h"

namespace {

constexpr const char* kTitle = "Raze a Cove Screensaver";
constexpr int kWidth = 640, kHeight = 480;

class GameFrames : public testing::Test {
 protected:
  GameFrames() : Before_(std::filesystem::current_path()) {}
  ~GameFrames() override {
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before_);
  }

  void SetUp() override {
    const std::filesystem::path data = RC_BUILT_DATA;
    if (!std::filesystem::exists(data / "rcssaver.vsd")) GTEST_SKIP() << "no built data set";
    std::string error;
    Offscreen = TGLOffscreenWindow::Open(kWidth, kHeight, error);
    if (!Offscreen) GTEST_SKIP() << "no offscreen GL window: " << error;
    System.Environment["XDG_CONFIG_HOME"] = Config.Path().string();
    System.FoldersWritable = false;
    std::filesystem::current_path(data);
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::vector<std::string> arguments{"/usr/bin/rcssaver", "--windowed", size, "--fixed-step", "--seed", "3",
                                       "--level", "1"};
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    TEnginePlatform platform;
    platform.Graphics = [this](TWindowHandle) -> std::unique_ptr<TGraphicsSystem> {
      return std::make_unique<TGLGraphicsSystem>(Offscreen->Window());
    };
    App = std::make_unique<TRCApp>(kTitle, Starter.get(), Starter->CommandLine, Starter->CommandLine,
                                   std::move(platform));
    App->Create();
    ASSERT_FALSE(Starter->Terminated);
    App->Step();
    Game = App->GameWorld();
    ASSERT_NE(Game, nullptr);
    Renderer = dynamic_cast<TDX8Renderer*>(Game->Renderer);
    ASSERT_NE(Renderer, nullptr);
    Island = WorldLandscape(*Game);
    ASSERT_NE(Island, nullptr);
    ASSERT_NE(Island->Map, nullptr);
  }

  // A place of the island with land all round it out to Radius, standing above
  // that land (a ring there lies above the ground): the one that stands highest.
  TVector3 LandAllRound(float Radius) const {
    constexpr float kShore = 256;  // four height steps above the sea
    constexpr int32_t kDirections = 16;
    const THCNMap& map = *Island->Map;
    float bestRise = -1e30f, bestX = 0;
    for (float x = Radius - map.HalfWidth; x < map.HalfWidth - Radius; x += float(map.CellSize)) {
      const float centre = float(map.GetHeight(x, 0));
      float lowest = centre, highest = -1e30f;
      for (int32_t i = 0; i < kDirections; ++i) {
        const float a = float(i) * 2 * std::numbers::pi_v<float> / kDirections;
        const float h = float(map.GetHeight(x + Radius * std::cos(a), Radius * std::sin(a)));
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
      }
      if (lowest >= kShore && centre - highest > bestRise) bestRise = centre - highest, bestX = x;
    }
    EXPECT_GT(bestRise, -1e30f) << "no land wide enough";
    return VectorAdd(Island->GetWorldPosition(), {bestX, float(map.GetHeight(bestX, 0)), 0});
  }

  // The world's present state drawn again from Camera, without a tick.
  TRgbImage Draw(const TCamera& Camera) {
    Renderer->SetCamera(Camera);
    Game->Frame();
    TRgbImage image;
    EXPECT_TRUE(Renderer->CaptureFrame(image));
    Renderer->EndFrame();
    return image;
  }

  static int32_t PixelsThatDiffer(const TRgbImage& A, const TRgbImage& B) {
    int32_t count = 0;
    for (size_t i = 0; i + 2 < A.Pixels.size() && i + 2 < B.Pixels.size(); i += 3)
      count += A.Pixels[i] != B.Pixels[i] || A.Pixels[i + 1] != B.Pixels[i + 1] || A.Pixels[i + 2] != B.Pixels[i + 2];
    return count;
  }

  TFakeWindowSystem System;
  TTempFolder Config;
  std::unique_ptr<TGLOffscreenWindow> Offscreen;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TRCApp> App;
  TGameWorld* Game = nullptr;
  TLandscape* Island = nullptr;
  TDX8Renderer* Renderer = nullptr;

 private:
  std::filesystem::path Before_;
};

// The ring of a big explosion on a hilltop, seen from above at its brightest
// ticks: the frames with and without the ring differ where it lies on the land.
TEST_F(GameFrames, TheShockWaveRingShowsOverTheLand) {
  const auto* model = dynamic_cast<const TFXExplosion*>(Game->ExplosionTemplates->FindChild("MediumExp", true));
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->Shockwave, nullptr);
  const float width = model->Shockwave->GetWidth();
  const TVector3 place = LandAllRound(width);
  auto* effect = dynamic_cast<TFXExplosion*>(Game->SpawnExplosion(model->Name, place));
  ASSERT_NE(effect, nullptr);
  TOrbit orbit;
  orbit.X = place.X;
  orbit.Y = place.Y;
  orbit.Z = place.Z;
  orbit.Pitch = -1.3f;
  orbit.LogDistance = std::log(4 * width);
  TCamera camera = App->CurrentCamera;
  App->OrbitToCamera(orbit, camera);

  // Half way through its growth (a ring of 0.7 of its size, at 0.3 of its brightness).
  const int32_t age = effect->ShockwaveDelay + effect->ShockwaveDuration / 2;
  while (effect->Age() < age) App->Step();
  ASSERT_EQ(effect->Age(), age);
  ASSERT_TRUE(effect->Shockwave->Flags & item_flag::Visible);
  const TRgbImage shown = Draw(camera);
  effect->Shockwave->Hide();
  const TRgbImage hidden = Draw(camera);
  EXPECT_GT(PixelsThatDiffer(shown, hidden), kWidth * kHeight / 100) << "pixels of the ring";
}

}  // namespace
