// The in-game HUD on the fake platform: a GUI application on the game world
// whose start scene holds the HUD items; tanks added by the test, the camera
// set on the renderer by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/app_test_support.h"
#include "app/data_set_fixture.h"
#include "engine/actors/actor.h"
#include "engine/app/config.h"
#include "engine/app/gui_vesk_app.h"
#include "engine/gui/gui.h"
#include "engine/gui/messages_list.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_items.h"
#include "engine/gui/zooming_message.h"
#include "game/app/game_hud.h"
#include "game/game_fixture.h"
#include "game/levels/player.h"
#include "game/pointer.h"

namespace {

constexpr const char* kTitle = "Raze a Cove Screensaver";
constexpr float kFov = std::numbers::pi_v<float> / 2;  // tan (fov / 2) = 1
constexpr int32_t kWidth = 800, kHeight = 600;

template <typename TKind>
TKind* AddTo(TWorld& World, TItem& Parent, const char* Class, const char* Name) {
  return static_cast<TKind*>(Parent.AddChild(World.CreateItem(Class, Name, &Parent)));
}

// The start scene: a GUI with every HUD item, the hidden weapon names, and the pointer.
void WriteHudScene(const std::string& File) {
  TFakeWindowSystem clock;
  TDX8Renderer renderer(nullptr, nullptr, std::make_unique<TFakeGraphicsSystem>(), clock);
  TGameWorld world(nullptr);
  world.Renderer = &renderer;
  TItem& gui = *world.AddItem(world.CreateItem("TGUI", "GUI"));
  for (const char* name : {"PlayerLabel", "ScoreLabel", "WeaponLabel", "ShellsLabel", "AngleLabel", "WindLabel"})
    AddTo<TLabel>(world, gui, "TLabel", name);
  AddTo<TLabel>(world, gui, "TLabel", "WeaponNames")->SetText("Gun shell\\&Fat shell");
  AddTo<TPanel>(world, gui, "TPanel", "WeaponIcon");
  AddTo<TSlider>(world, gui, "TSlider", "PowerSlider");
  for (const char* name : {"LeftWind", "RightWind", "Flash"}) AddTo<TPanel>(world, gui, "TPanel", name)->Hide();
  AddTo<TMessagesList>(world, gui, "TMessagesList", "GameMessages")->Hide();
  TItem& bar = *AddTo<TPanel>(world, gui, "TPanel", "SliderBox");
  auto* slider = AddTo<TSlider>(world, bar, "TSlider", "HPSlider");
  slider->SetSize(50, 6);
  slider->Hide();
  auto* hint = AddTo<TZoomingMessage>(world, gui, "TZoomingMessage", "Hints");
  hint->FadeSpeed = 0.25f;
  hint->Hide();
  world.AddItem(world.CreateItem("TPointer", "Pointer"))->Hide();
  ASSERT_EQ(SaveSceneFile(world, File), 0);
  world.ClearWorld();
}

class GameHudTest : public testing::Test {
 protected:
  GameHudTest() : Before_(std::filesystem::current_path()) {
    TDataSetWriter writer(Data.Path());
    writer.WriteEngineFiles();
    std::filesystem::current_path(Data.Path());
    WriteHudScene("rcssaver.vsd");
    Start();
  }
  ~GameHudTest() override {
    Hud.reset();
    TankTemplate.reset();  // before its world
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before_);
  }

  void Start() {
    std::vector<std::string> arguments{"/usr/bin/rcssaver", "--windowed", "--fixed-step"};
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    TEnginePlatform platform;
    platform.Graphics = [](TWindowHandle) -> std::unique_ptr<TGraphicsSystem> {
      return std::make_unique<TFakeGraphicsSystem>();
    };
    App = std::make_unique<TGUIVeskApp>(
        kTitle, Starter.get(), Starter->CommandLine,
        [](TDStream* stream, TWorld::TClock clock) {
          return std::make_unique<TGameWorld>(stream, std::span<const TItemClass* const>{},
                                              std::span<const TResourceClass* const>{}, std::move(clock));
        },
        std::move(platform));
    App->Create();
    ASSERT_FALSE(Starter->Terminated);
    ASSERT_NE(App->GUIRoot, nullptr);
    Game = GameWorldOf(App->World.get());
    ASSERT_NE(Game, nullptr);
    Game->Paused = false;
    Game->Ground = nullptr;

    TankTemplate = NewItem<TTank>("Tank", Game);
    TankTemplate->AddCollisionVolume(NewCollisionVolume(ckBox, {0, 30, 0}, {60, 30, 40}));
    auto barrel = NewItem<TItem>("Barrel", Game);
    barrel->AddCollisionVolume(NewCollisionVolume(ckSphere, {40, 0, 0}, {40, 40, 40}));
    barrel->SetPosition({0, 60, 0});
    TankTemplate->AddChild(std::move(barrel));
    TankTemplate->MaxHitPoints = 200;
    Game->AddTankTemplate(TankTemplate.get());
    auto gun = NewItem<TWeapon>("Standard gun", Game);
    gun->InstalledByDefault = true;
    gun->AddChild(MakeShell(*Game, "Shell"));
    gun->AddChild(MakeShell(*Game, "Fat shell"));
    Game->AddItem(std::move(gun));
    ASSERT_EQ(Game->AddWeaponTemplate("Standard gun"), 0);

    Players[0].Name = "Ann";
    Players[1].Name = "Bob";
    Hud = std::make_unique<TGameHud>(*App, *App->GUIRoot, Players);
    LookAlongZ({0, 0, -10000});
  }

  // The camera at Position looking along +Z, yawed by Yaw.
  void LookAlongZ(const TVector3& Position, float Yaw = 0, float Pitch = 0) {
    TRenderer& renderer = *Game->Renderer;
    renderer.View.ViewportWidth = kWidth;
    renderer.View.ViewportHeight = kHeight;
    renderer.SetProjection(kFov, float(kWidth) / float(kHeight), 5, 65536);
    TCamera camera;
    camera.X = Position.X, camera.Y = Position.Y, camera.Z = Position.Z;
    camera.FieldOfView = kFov;
    camera.Yaw = Yaw;
    camera.Pitch = Pitch;
    renderer.SetCamera(camera);
  }

  TTank* AddTank(const TVector3& Position, int32_t Player = -1) {
    TTank* tank = Game->AddTank(0, Position);
    if (Player >= 0) Players[size_t(Player)].Tank = tank;
    return tank;
  }

  template <typename TKind = TGUIItem>
  TKind* Item(const char* Name) const {
    return dynamic_cast<TKind*>(App->GUIRoot->FindChild(Name, true));
  }
  static bool Shown(const TItem* Item) { return Item && (Item->Flags & item_flag::Visible); }
  std::string Text(const char* Label) const { return Item<TLabel>(Label)->Text; }

  void EnableHints() { App->Config->AddChoiceOption("Hints", "On", {"Off", "On"}); }

  TTempFolder Data;
  TFakeWindowSystem System;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TGUIVeskApp> App;
  TGameWorld* Game = nullptr;
  std::unique_ptr<TTank> TankTemplate;
  std::array<TPlayer, kPlayerSlots> Players;
  std::unique_ptr<TGameHud> Hud;

 private:
  std::filesystem::path Before_;
};

TEST_F(GameHudTest, SlidersFollowTheTanksAndShrinkWithDistance) {
  AddTank({0, 0, 10000});   // 20000 from the camera
  AddTank({0, 0, 30000});   // 40000: half as wide
  AddTank({0, 0, -20000});  // behind the camera
  Hud->Frame();
  for (int32_t i = 0; i < TGameHud::kHealthSliders; ++i)
    EXPECT_EQ(Shown(Hud->HealthSlider(i)), i < 2) << "slider " << i;

  const TTank& nearTank = *Game->Tanks[0];
  const float nearWidth = Hud->HealthSlider(0)->ActualWidth();
  EXPECT_NEAR(nearWidth, CollisionSize(nearTank) * kWidth / 20000, 0.01f);
  EXPECT_NEAR(Hud->HealthSlider(1)->ActualWidth() * 2, nearWidth, 0.05f);
  // Centred over the tank: the slider's middle is the tank's projected X.
  TVector4 screen;
  Game->Renderer->ProjectPoint(screen, {0, TGameHud::kSliderLift, 10000});
  EXPECT_NEAR(Hud->HealthSlider(0)->Left + nearWidth / 2, screen.X, 0.01f);
  EXPECT_EQ(Hud->HealthSlider(0)->MaxValue, 200);

  // A tank at the camera: the slider is no wider than the view.
  LookAlongZ({0, 0, 10000 - 0.001f});
  Hud->Frame();
  EXPECT_LE(Hud->HealthSlider(0)->ActualWidth(), float(kWidth));
}

TEST_F(GameHudTest, HintsTakeFreeItemsOnlyAndDropTheRest) {
  AddTank({0, 0, 0});
  Hud->ShowHint("100", {0, 0, 0});
  EXPECT_EQ(Hud->HintCount(), 0) << "no \"Hints\" option: no hints";

  EnableHints();
  Hud->ShowHint("100", {0, 0, -20000});
  EXPECT_EQ(Hud->HintCount(), 0) << "behind the camera";
  Hud->ShowHint("100", {0, 0, 0});
  Hud->ShowHint("200", {0, 0, 0});
  EXPECT_EQ(Hud->HintCount(), 2) << "two hints in one tick take two items";
  for (int32_t i = 2; i < TGameHud::kHints + 1; ++i) Hud->ShowHint("300", {0, 0, 0});
  EXPECT_EQ(Hud->HintCount(), TGameHud::kHints) << "the 33rd is dropped";

  // Four ticks fade them out (the world runs them): finished, not yet hidden.
  for (int32_t tick = 0; tick < 4; ++tick) Game->Tick();
  Hud->ShowHint("400", {0, 0, 0});
  Hud->ShowHint("500", {0, 0, 0});
  TItems hints;
  App->GUIRoot->FindChildren("Hints", hints);
  for (const char* text : {"400", "500"})
    EXPECT_EQ(std::count_if(hints.begin(), hints.end(), [text](TItem* hint) { return static_cast<TLabel*>(hint)->Text == text; }), 1)
        << "two hints in one tick take two finished items";
  Hud->Tick();
  EXPECT_EQ(Hud->HintCount(), 2) << "the finished ones are hidden";
}

TEST_F(GameHudTest, HintsDriftUpOneUnitATick) {
  EnableHints();
  Hud->ShowHint("100", {0, 0, 0});
  TItems hints;
  App->GUIRoot->FindChildren("Hints", hints);
  auto* hint = dynamic_cast<TZoomingMessage*>(hints[0]);
  ASSERT_TRUE(Shown(hint));
  const float top = hint->BaseTop;
  Hud->Tick();
  EXPECT_FLOAT_EQ(hint->BaseTop, top - 1);
}

TEST_F(GameHudTest, WindArrowFollowsTheViewDirection) {
  const struct {
    float Wind, Yaw;
    const char *Shown, *Hidden;
  } cases[] = {{-0.4f, 0, "LeftWind", "RightWind"},
               {0.4f, 0, "RightWind", "LeftWind"},
               {0.4f, std::numbers::pi_v<float>, "LeftWind", "RightWind"}};
  AddTank({0, 0, 0});
  Game->CurrentTank = Game->Tanks[0];
  for (const auto& c : cases) {
    Game->Wind = c.Wind;
    LookAlongZ({0, 0, -10000}, c.Yaw);
    Hud->Tick();
    EXPECT_TRUE(Shown(Item(c.Shown))) << c.Wind << " " << c.Yaw;
    EXPECT_FALSE(Shown(Item(c.Hidden))) << c.Wind << " " << c.Yaw;
    EXPECT_FLOAT_EQ(Item(c.Shown)->Width, 22);
    EXPECT_EQ(Text("WindLabel"), "10");
  }
}

TEST_F(GameHudTest, TopBarShowsTheCurrentTank) {
  TTank* tank = AddTank({0, 0, 0}, 1);
  Game->CurrentTank = tank;
  tank->SelectWeapon(true);  // the second shell
  tank->Score = 1234;
  tank->CurrentAngle = 1.0f;
  tank->Power = 301;
  Hud->Tick();
  EXPECT_EQ(Text("PlayerLabel"), "Bob");
  EXPECT_EQ(Text("ScoreLabel"), "1234");
  EXPECT_EQ(Text("WeaponLabel"), "Fat shell") << "from the data's weapon names";
  EXPECT_EQ(Text("ShellsLabel"), std::to_string(tank->AmmoLeft));
  EXPECT_EQ(Text("AngleLabel"), "57");
  auto* power = Item<TSlider>("PowerSlider");
  EXPECT_EQ(power->MaxValue, tank->CurrentAmmo->MaxPower);
  EXPECT_EQ(power->Value, 301 - tank->MinPower);
  EXPECT_EQ(Item<TPanel>("WeaponIcon")->Frame, tank->CurrentAmmo->UVFrame);

  // A tank with nothing to fire leaves them empty.
  tank->WeaponIndex = -1;
  tank->CurrentAmmo = nullptr;
  Hud->Tick();
  EXPECT_EQ(Text("WeaponLabel"), "");
  EXPECT_FALSE(Shown(Item("WeaponIcon")));
  EXPECT_EQ(power->MaxValue, 0);
}

TEST_F(GameHudTest, AimByClickAimsAtTheClickedPointOfThePlane) {
  TTank* tank = AddTank({0, 0, 0}, 0);
  Game->CurrentTank = tank;
  tank->Controller = tank_controller::Human;
  const TVector3 muzzle = tank->GetMuzzlePoint();
  const struct {
    TVector3 Camera;
    float Yaw, Pitch;
    TVector3 Target;
  } cases[] = {{{0, 2000, -20000}, 0, -0.1f, {8000, 3000, 0}},
               {{1000, 5000, -30000}, 0.3f, -0.2f, {-6000, 1000, 0}},
               {{0, 3000, 20000}, std::numbers::pi_v<float>, 0.1f, {5000, 2000, 0}}};
  for (const auto& c : cases) {
    LookAlongZ(c.Camera, c.Yaw, c.Pitch);
    TVector4 screen;
    Game->Renderer->ProjectPoint(screen, c.Target);
    ASSERT_GT(screen.W, 0);
    Hud->AimByClick(int32_t(std::lround(screen.X)), int32_t(std::lround(screen.Y)));
    const float dx = c.Target.X - muzzle.X, dy = c.Target.Y - muzzle.Y;
    EXPECT_NEAR(tank->AimAngle, std::atan2(dy, dx), 0.01f) << c.Target.X;
    const float power = (std::sqrt(dx * dx + dy * dy) - float(tank->BarrelLength)) / 15;
    EXPECT_NEAR(tank->Power, std::min(power, float(tank->CurrentAmmo->MaxPower)), 5) << c.Target.X;
    EXPECT_EQ(tank->TargetPower, tank->Power);
  }
  EXPECT_TRUE(Shown(Game->FindItem("Pointer", true)));

  // A click next to the muzzle asks for the least power.
  LookAlongZ({0, 0, -20000});
  TVector4 screen;
  Game->Renderer->ProjectPoint(screen, muzzle);
  Hud->AimByClick(int32_t(screen.X), int32_t(screen.Y));
  EXPECT_EQ(tank->Power, tank->MinPower);
}

TEST_F(GameHudTest, MessagesFillTheLogAndALevelStartEmptiesIt) {
  const std::string names[] = {"Ann", "Bob"};
  Hud->AddGameMessage("%% destroyed %%", names);
  auto* log = Item<TMessagesList>("GameMessages");
  ASSERT_EQ(log->ItemCount, 1);
  EXPECT_EQ(log->Items[0], "Ann destroyed Bob");
  EXPECT_TRUE(Shown(log));
  Hud->ShowFlash();
  EXPECT_TRUE(Shown(Item("Flash")));
  for (int32_t tick = 0; tick < TGameHud::kFlashTicks; ++tick) Hud->Tick();
  EXPECT_FALSE(Shown(Item("Flash"))) << "the flash fades out";
  Hud->OnLevelStart();
  EXPECT_EQ(log->ItemCount, 0);
  EXPECT_FALSE(Shown(log));
}

}  // namespace
