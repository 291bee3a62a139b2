// A person playing with --play, on the fake platform with the data set of the
// build: its screens and their real layout, clicks at the buttons' places on the
// screen, typed keys, held arrow keys and clicks on the island, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "app_test_support.h"
#include "basics/temp_folder.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_item.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/input/controller.h"
#include "engine/input/input_events.h"
#include "engine/input/key_codes.h"
#include "engine/render/renderer.h"
#include "engine/terrain/landscape.h"
#include "game/app/rc_app.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "platform/fake/fake_graphics_device.h"

namespace {

constexpr const char* kTitle = "Raze a Cove Screensaver";
constexpr float kPi = std::numbers::pi_v<float>;

class PlayThrough : public testing::Test {
 protected:
  PlayThrough() : Before_(std::filesystem::current_path()) {}
  ~PlayThrough() override {
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before_);
  }

  // The program with --play, its settings a person against one computer player.
  // The classic camera holds the view still while the clicks are aimed.
  void Start(int32_t seed) {
    const std::filesystem::path data = RC_BUILT_DATA;
    if (!std::filesystem::exists(data / "rcssaver.vsd")) GTEST_SKIP() << "no built data set";
    std::filesystem::create_directories(Config.Path() / "rcssaver");
    std::string settings =
        "FirstStart = No\r\nFastAI = Yes\r\nCamera = Classic\r\nPlayer01AI = Human\r\nPlayer02AI = Easy\r\n";
    for (int32_t slot = 3; slot <= 8; ++slot) settings += "Player0" + std::to_string(slot) + "AI = Off\r\n";
    WriteText((Config.Path() / "rcssaver" / "rcssaver.ini").string(), settings);
    System.Environment["XDG_CONFIG_HOME"] = Config.Path().string();
    System.FoldersWritable = false;
    std::filesystem::current_path(data);
    std::vector<std::string> arguments{"/usr/bin/rcssaver", "--play", "--windowed", "1024x768", "--fixed-step",
                                       "--seed", std::to_string(seed)};
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    TEnginePlatform platform;
    platform.Graphics = [](TWindowHandle) { return std::make_unique<TFakeGraphicsSystem>(); };
    App = std::make_unique<TRCApp>(kTitle, Starter.get(), Starter->CommandLine, Starter->CommandLine, platform);
    App->Create();
    ASSERT_FALSE(Starter->Terminated);
    App->Step();
  }

  TGameWorld& Game() const { return *App->GameWorld(); }
  TTank* Person() const { return App->Players[0].Tank; }
  TTank* Enemy() const { return App->Players[1].Tank; }

  // A person's clicks are a second apart, never a double click.
  void ClickAt(float X, float Y) {
    System.Ticks += 1000;
    System.Cursor = System.ClientToScreen(App->Window, {int32_t(std::lround(X)), int32_t(std::lround(Y))});
    PressKey(System, *App, kKeys.MouseLeft);
  }
  // The item of that name shown on the screen (other screens may hold one of the same name).
  static TGUIItem* ShownItem(TItem& Parent, const std::string& Name) {
    for (int32_t i = 0; i < Parent.ChildCount(); ++i) {
      TItem* child = Parent.Child(i);
      if (!child || !(child->Flags & item_flag::Visible)) continue;
      if (child->Name == Name) return AsGUIItem(child);
      if (TGUIItem* found = ShownItem(*child, Name)) return found;
    }
    return nullptr;
  }
  // A click in the middle of a shown item, where it is on the screen.
  void ClickItem(const char* Name) {
    TGUIItem* item = ShownItem(*App->GUIRoot, Name);
    ASSERT_NE(item, nullptr) << Name;
    float x = item->ActualWidth() / 2, y = item->ActualHeight() / 2;
    for (const TGUIItem* at = item; at; at = AsGUIItem(at->Parent)) {
      x += at->ActualLeft();
      y += at->ActualTop();
    }
    ClickAt(x, y);
  }
  void ClickWorld(const TVector3& Point) {
    TVector4 screen;
    App->World->Renderer->ProjectPoint(screen, Point);
    ASSERT_GT(screen.W, 0);
    ClickAt(screen.X, screen.Y);
  }
  void Type(const std::string& Text) {
    for (char c : Text) {
      App->Controller->HandleEvent({kEventCharacter, {uint8_t(c), 0, 0}});
      App->Step();
    }
  }
  void Hold(uint8_t Key, int32_t Frames) {
    System.SetKey(Key, true);
    for (int32_t i = 0; i < Frames; ++i) App->Step();
    System.SetKey(Key, false);
    App->Step();
  }
  // Frames until the person may aim (false when the level ended or too long went by).
  bool UntilPersonsTurn() {
    for (int32_t i = 0; i < 20000 && App->GUIState == gui_state::Play; ++i) {
      const TTank* tank = Game().CurrentTank;
      if (tank && tank == Person() && !tank->Fired && tank->SettleState == settle_state::Settled) return true;
      App->Step();
    }
    return false;
  }
  // The ground of the island at X in the game's plane.
  TVector3 Ground(float X) const {
    const TLandscape* island = WorldLandscape(Game());
    return {X, island ? float(island->Map->GetHeight(X, 0)) : 0, 0};
  }
  // Frames until the person's shot is over, without wind when Calm.
  void UntilShotOver(bool Calm) {
    for (int32_t i = 0; i < 20000 && App->GUIState == gui_state::Play && Game().CurrentTank == Person(); ++i) {
      if (Calm) Game().Wind = 0;
      App->Step();
    }
  }

  TTempFolder Config;
  TFakeWindowSystem System;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TRCApp> App;

 private:
  std::filesystem::path Before_;
};

TEST_F(PlayThrough, FromTheMenuThroughTheShopAimingByKeysAndClicksToTheResults) {
  Start(5);
  ASSERT_EQ(App->GUIState, gui_state::MainMenu);
  ClickItem("MenuNewGame");
  ASSERT_EQ(App->GUIState, gui_state::GameOptions);

  // The name field keeps the focus from one key to the next.
  ClickItem("Player01Name");
  Type(std::string(20, '\b'));
  Type("Hello");
  App->Step();
  EXPECT_EQ(App->Players[0].Name, "Hello");

  ClickItem("StartGameBut");
  ASSERT_EQ(App->GUIState, rc_state::Shop);
  const int32_t money = App->Players[0].Money;
  ClickItem("ShopItem01");
  ClickItem("ShopBuyBut");
  EXPECT_LT(App->Players[0].Money, money);
  ClickItem("ShopOKBut");
  ASSERT_EQ(App->GUIState, gui_state::Play);
  ASSERT_NE(Person(), nullptr);
  ASSERT_NE(Enemy(), nullptr);

  ASSERT_TRUE(UntilPersonsTurn());
  TTank& tank = *Person();
  // The arrow keys aim and leave the view where it is (the classic camera,
  // which holds still while nothing moves it).
  App->Config->SetValue("Camera", "Classic");
  App->ApplySettings();
  const TOrbit orbit = App->Orbit;
  const int32_t power = tank.Power;
  Hold(kKeys.Up, 1);
  EXPECT_EQ(tank.Power, power + 1) << "a tap is one unit";
  Hold(kKeys.Up, 60);
  EXPECT_GT(tank.Power, power + 61) << "held, it speeds up";
  Hold(kKeys.Down, 1);
  const float angle = tank.AimAngle;
  const float leftOnScreen = std::cos(App->CurrentCamera.Yaw) < 0 ? -1.0f : 1.0f;
  Hold(kKeys.Left, 1);
  EXPECT_NEAR(tank.AimAngle - angle, leftOnScreen * kPi / 180, 1e-4f);
  EXPECT_NEAR(App->Orbit.X, orbit.X, 1);
  EXPECT_NEAR(App->Orbit.LogDistance, orbit.LogDistance, 1e-4f);
  App->Config->SetValue("Camera", "Director");
  App->ApplySettings();

  // A click on the island on either side turns the barrel to that side.
  for (const float side : {-1.0f, 1.0f}) {
    ClickWorld(Ground(tank.Position.X + side * 3000));
    EXPECT_EQ(tank.AimAngle > kPi / 2, side < 0) << side;
    EXPECT_NE(ShownItem(*App->GUIRoot, "AimMarker"), nullptr);
  }
  // A click on the aiming buttons aims and never reaches the ground beneath.
  const float aimed = tank.AimAngle;
  ClickItem("PowerUpBut");
  EXPECT_EQ(tank.AimAngle, aimed);

  // With no wind a click on the enemy hits it: fired with the button, then with Space.
  int32_t shots = 0, hits = 0;
  for (int32_t turn = 0; turn < 6 && Enemy() && UntilPersonsTurn(); ++turn) {
    Game().Wind = 0;
    TTank* enemy = Enemy();
    ClickWorld(enemy->Position);
    if (turn == 0)
      ClickItem("FireBut");
    else
      PressKey(System, *App, kKeys.Space);
    ASSERT_TRUE(tank.Fired) << "turn " << turn;
    ++shots;
    const int32_t cycle = Game().TurnCycle;
    UntilShotOver(true);
    if (tank.LastHitTank == enemy && tank.LastHitCycle == cycle) ++hits;
  }
  EXPECT_GE(shots, 2);
  // A click on the enemy's body aims at the plane point under the pointer, and
  // the ground the enemy stands on changes as the shots land: not every shot hits.
  EXPECT_GE(hits, 1);
  for (int32_t i = 0; i < 20000 && App->GUIState == gui_state::Play; ++i) App->Step();
  EXPECT_EQ(App->GUIState, rc_state::LevelResults);
  EXPECT_FALSE(Starter->Terminated) << "no key ends a person's game";
}

}  // namespace
