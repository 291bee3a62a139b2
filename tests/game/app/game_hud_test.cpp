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
  auto* marker = AddTo<TLabel>(world, gui, "TLabel", "AimMarker");
  marker->SetSize(10, 10);
  marker->Hide();
  for (const char* name : {"PowerLabel"}) AddTo<TLabel>(world, gui, "TLabel", name);
  TItem& buttons = *AddTo<TPanel>(world, gui, "TPanel", "AimButtons");
  for (const char* name : {"PowerUpBut", "PowerDownBut", "AngleIncBut", "AngleDecBut", "FireBut"})
    AddTo<TButton>(world, buttons, "TButton", name)->SetSize(10, 10);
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
  tank->Controller = tank_controller::Medium;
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
  EXPECT_EQ(Text("PowerLabel"), "301");

  // A person sees the angle the shot will take while the barrel still turns to it.
  tank->Controller = tank_controller::Human;
  tank->AimAngle = 2.0f;
  Hud->Tick();
  EXPECT_EQ(Text("AngleLabel"), "115");

  // A tank with nothing to fire leaves them empty.
  tank->WeaponIndex = -1;
  tank->CurrentAmmo = nullptr;
  Hud->Tick();
  EXPECT_EQ(Text("WeaponLabel"), "");
  EXPECT_FALSE(Shown(Item("WeaponIcon")));
  EXPECT_EQ(power->MaxValue, 0);
}

// Where a shell from the muzzle at the tank's aim angle and power, under gravity
// alone, is at the X of Point: its height there minus Point's.
float HeightAbove(const TTank& Tank, const TVector3& Point, float Gravity) {
  const TVector3 pivot{Tank.Barrel->WorldMatrix[3][0], Tank.Barrel->WorldMatrix[3][1], 0};
  const float c = std::cos(Tank.AimAngle), s = std::sin(Tank.AimAngle);
  const float length = float(Tank.BarrelLength), speed = float(Tank.Power);
  const float time = (Point.X - (pivot.X + c * length)) / (speed * c);
  return pivot.Y + s * length + speed * s * time - Gravity * time * time / 2 - Point.Y;
}

TEST_F(GameHudTest, AClickAimsSoThatTheShellComesDownAtTheClickedPointOnEitherSide) {
  TTank* tank = AddTank({0, 0, 0}, 0);
  Game->CurrentTank = tank;
  tank->Controller = tank_controller::Human;
  tank->AimError = 0.5f;  // a person's click has none
  Game->Gravity = {0, -10, 0};  // as the game's scene has it
  const float gravity = 10;
  const float kPi = std::numbers::pi_v<float>;
  const struct {
    TVector3 Camera;
    float Yaw, Pitch;
    TVector3 Target;
    bool West;
  } cases[] = {{{0, 2000, -20000}, 0, -0.1f, {8000, 3000, 0}, false},
               {{1000, 5000, -30000}, 0.3f, -0.2f, {-6000, 1000, 0}, true},
               {{0, 3000, 20000}, kPi, 0.1f, {5000, 2000, 0}, false},
               // Below the muzzle on either side: the barrel still points up.
               {{0, 3000, -20000}, 0, -0.1f, {-9000, -800, 0}, true},
               {{0, 3000, 20000}, kPi, -0.1f, {12000, -800, 0}, false}};
  for (const auto& c : cases) {
    LookAlongZ(c.Camera, c.Yaw, c.Pitch);
    TVector4 screen;
    Game->Renderer->ProjectPoint(screen, c.Target);
    ASSERT_GT(screen.W, 0);
    Hud->AimByClick(int32_t(std::lround(screen.X)), int32_t(std::lround(screen.Y)));
    EXPECT_NEAR(tank->AimPoint.X, c.Target.X, 40) << "the clicked point of the plane, " << c.Target.X;
    EXPECT_NEAR(tank->AimPoint.Y, c.Target.Y, 40) << c.Target.X;
    EXPECT_EQ(tank->AimAngle > kPi / 2, c.West) << c.Target.X;
    EXPECT_GT(tank->AimAngle, 0) << c.Target.X;
    EXPECT_LT(tank->AimAngle, kPi) << c.Target.X;
    EXPECT_EQ(tank->TargetPower, tank->Power);
    // One unit of power moves the shell's height at the point by more than this.
    EXPECT_NEAR(HeightAbove(*tank, c.Target, gravity), 0, 60) << c.Target.X;
    auto* marker = Item("AimMarker");
    EXPECT_TRUE(Shown(marker));
    EXPECT_NEAR(marker->Left + marker->ActualWidth() / 2, screen.X, 1) << "the marker is over the point";
  }
  EXPECT_TRUE(Shown(Game->FindItem("Pointer", true)));
  EXPECT_EQ(tank->AimError, 0.5f) << "kept for the computer player";

  // A click next to the muzzle asks for a mere lob.
  LookAlongZ({0, 0, -20000});
  TVector4 screen;
  Game->Renderer->ProjectPoint(screen, tank->GetMuzzlePoint());
  Hud->AimByClick(int32_t(screen.X), int32_t(screen.Y));
  EXPECT_GE(tank->Power, tank->MinPower);
  EXPECT_LT(tank->Power, 100);

  // The next turn shows no marker.
  Hud->ShowPointerFor(*tank);
  EXPECT_FALSE(Shown(Item("AimMarker")));
}

TEST(HeldPaceTest, OneStepAtThePressThenAPaceThatGrowsToTheTop) {
  constexpr THeldPace pace{300, 30, 150, 600};
  const struct {
    uint32_t Held;
    double Steps;
  } cases[] = {{0, 1}, {299, 1},                  // a tap, and the wait before repeats
               {1300, 1 + 30 + 75},               // a second of repeats: 30 a second, growing by 150
               {4100, 1 + 30 * 3.8 + 75 * 3.8 * 3.8},  // the top pace reached at 3.8 s of repeats
               {5100, 1 + 30 * 3.8 + 75 * 3.8 * 3.8 + 600}};
  for (const auto& c : cases) EXPECT_NEAR(double(pace.StepsAfter(c.Held)), c.Steps, 1) << c.Held;
  int64_t last = 0;
  for (uint32_t held = 0; held < 20000; held += 7) {
    EXPECT_GE(pace.StepsAfter(held), last) << held;
    last = pace.StepsAfter(held);
  }
}

TEST_F(GameHudTest, HeldAimingKeysAndButtonsStepOnceAtThePressThenFaster) {
  TTank* tank = AddTank({0, 0, 0}, 0);
  Game->CurrentTank = tank;
  tank->Controller = tank_controller::Human;
  tank->Power = tank->TargetPower = 500;
  tank->AimAngle = 1.0f;
  tank->UpdateAngles();
  using TKeys = std::array<bool, TGameHud::AimControls>;
  const TKeys none{}, up{true, false, false, false}, left{false, false, true, false};
  uint32_t now = 10000;
  const auto frames = [&](const TKeys& keys, int32_t count) {
    for (int32_t i = 0; i < count; ++i, now += 20) Hud->SteerHeld(now, keys);
  };

  // A tap: one unit of power, one degree of barrel; left on the screen is
  // towards -X while the camera looks along +Z, towards +X from the other side.
  frames(up, 1);
  frames(none, 1);
  EXPECT_EQ(tank->Power, 501);
  EXPECT_EQ(tank->TargetPower, 501);
  const float degree = std::numbers::pi_v<float> / 180;
  frames(left, 1);
  frames(none, 1);
  EXPECT_NEAR(tank->AimAngle, 1.0f + degree, 1e-5f);
  LookAlongZ({0, 0, 10000}, std::numbers::pi_v<float>);
  frames(left, 1);
  frames(none, 1);
  EXPECT_NEAR(tank->AimAngle, 1.0f, 1e-5f);

  // Held for two seconds: the pace's steps, far more than one a frame.
  frames(up, 101);
  frames(none, 1);
  EXPECT_EQ(tank->Power, 501 + TGameHud::kPowerPace.StepsAfter(2000));
  EXPECT_GT(tank->Power - 501, 101);
  // Never past the ammunition's reach.
  frames({false, true, false, false}, 1000);
  EXPECT_EQ(tank->Power, tank->MinPower);

  // A button clicked between two frames steps once; one held over frames steps
  // as a key does and its click on release adds nothing.
  auto* plus = Item<TButton>("PowerUpBut");
  const int32_t before = tank->Power;
  Hud->OnClick(*plus);
  EXPECT_EQ(tank->Power, before + 1);
  plus->Pressed = plus->MouseInside = true;
  frames(none, 1);
  plus->Pressed = false;
  Hud->OnClick(*plus);
  frames(none, 1);
  EXPECT_EQ(tank->Power, before + 2);

  // No aiming for a computer player, after the shot, or while paused.
  const auto unchanged = [&](const char* why) {
    const int32_t power = tank->Power;
    frames(up, 5);
    frames(none, 1);
    Hud->OnClick(*plus);
    EXPECT_EQ(tank->Power, power) << why;
  };
  tank->Controller = tank_controller::Easy;
  unchanged("a computer player");
  tank->Controller = tank_controller::Human;
  Game->Paused = true;
  unchanged("paused");
  Game->Paused = false;
  tank->Fired = true;
  unchanged("fired");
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
