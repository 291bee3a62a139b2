// The engine application on the fake window system and the fake graphics
// device: start-up with its failures, the frame, the orbit camera steered by
// keys, drags and the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <numeric>

#include "app_test_support.h"
#include "data_set_fixture.h"
#include "engine/items/engine_item_classes.h"
#include "engine/app/engine_commands.h"
#include "engine/app/vesk_app.h"
#include "engine/input/controller.h"
#include "engine/input/input_events.h"
#include "engine/input/key_codes.h"
#include "engine/render/dx8_renderer.h"

namespace {

// Passed both to the starter and to the application.
constexpr const char* kTitle = "Raze a Cove Screensaver";

// Each test writes the engine's data set into a temporary folder and runs with that folder as the
// current directory, so relative names such as rcssaver.ini and rcssaver.rdb resolve there. The
// destructor frees App before Starter, because App was given Starter.get(). It then restores the
// directory saved at construction.
class EngineAppTest : public testing::Test {
 protected:
  EngineAppTest() : Before_(std::filesystem::current_path()) {
    TDataSetWriter(Data.Path()).WriteEngineFiles();
    std::filesystem::current_path(Data.Path());
  }
  ~EngineAppTest() override {
    App.reset();
    Starter.reset();
    std::filesystem::current_path(Before_);
  }

  // The program path is put in front of the arguments as the program's own name. Setting
  // UnusableFolder makes the starter report an installation folder it did not enter. The graphics
  // factory reads NoDeviceLibrary and CreateResult through this when it is called, so a test sets
  // them before Start.
  void Start(std::vector<std::string> arguments = {"--windowed", "--fixed-step"}) {
    arguments.insert(arguments.begin(), "/usr/bin/rcssaver");
    Starter = std::make_unique<TScreenSaverStarter>(System, kTitle, AppWindowProc, ReadCommandLine(arguments, ""));
    Starter->AppName = "rcssaver";
    if (!UnusableFolder.empty()) {
      Starter->InInstallationFolder = false;
      Starter->InstallationFolder = UnusableFolder;
    }
    TEnginePlatform platform;
    platform.Graphics = [this](TWindowHandle) -> std::unique_ptr<TGraphicsSystem> {
      // Returning no graphics system stands for a missing device library.
      if (NoDeviceLibrary) return nullptr;
      auto graphics = std::make_unique<TFakeGraphicsSystem>();
      graphics->Script.CreateDeviceResult = CreateResult;
      return graphics;
    };
    App = std::make_unique<TVeskApp>(
        kTitle, Starter.get(), Starter->CommandLine,
        [](TDStream* stream, TWorld::TClock clock) {
          return std::make_unique<TWorld>(stream, EngineItemClasses(),
                                          std::span<const TResourceClass* const>{}, std::move(clock));
        },
        platform, Hooks);
    App->CameraKeys = true;
    // Start leaves the scene unloaded; StartWithScene or the test loads it.
    App->Create();
  }

  // Creates the application with the scene loaded and runs a first frame.
  void StartWithScene() {
    Start();
    ASSERT_FALSE(Starter->Terminated);
    ASSERT_TRUE(App->StartScene());
    App->Step();
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) App->Step();
  }

  // Holds the data set; the fixture makes it the working directory.
  TTempFolder Data;
  TFakeWindowSystem System;
  std::unique_ptr<TScreenSaverStarter> Starter;
  std::unique_ptr<TVeskApp> App;
  TFrameHooks Hooks;
  // Read by the graphics factory in Start: true makes it return no graphics system.
  bool NoDeviceLibrary = false;
  // The result the fake device's creation returns.
  TDeviceResult CreateResult = TDeviceResult::Ok;
  std::string UnusableFolder;  // the installation folder, when it could not be entered

 private:
  std::filesystem::path Before_;
};

// The file asks for 1024x768, but --windowed wins: not full screen, VideoModeIndex 0, and
// "VideoMode = Windowed" is written back when App is destroyed.
TEST_F(EngineAppTest, StartsWindowedInItsWindowLoadsTheSceneAndPresentsFrames) {
  WriteText("rcssaver.ini", "VideoMode = 1024x768\r\n");
  Start();
  ASSERT_FALSE(Starter->Terminated);
  ASSERT_NE(App->World, nullptr);
  EXPECT_EQ(App->World->Renderer->RendererState, renderer_state::DeviceReady);
  EXPECT_FALSE(App->World->Renderer->FullScreen);
  EXPECT_EQ(App->VideoModeIndex, 0);
  ASSERT_TRUE(App->StartScene());
  EXPECT_NE(App->World->FindItem("Marker", false), nullptr);

  Steps(5);
  EXPECT_EQ(App->World->Renderer->FramesPresented, 5);
  // With --fixed-step, each frame advances the world by one tick length.
  EXPECT_GE(App->World->TickCount, 3) << "one tick length a frame with --fixed-step";
  App.reset();
  EXPECT_NE(ReadText("rcssaver.ini").find("VideoMode = Windowed\r\n"), std::string::npos);
}

// Frame 1 is the one StartWithScene runs, so the four further steps present frames 2 to 5. The
// Tick hook records each tick number in order, 1 to TickCount. After WM_CLOSE the step ends the
// program without presenting.
TEST_F(EngineAppTest, TheHooksRunAtTheEndOfEveryTickAndOfEveryPresentedFrame) {
  std::vector<int32_t> ticks, presented;
  Hooks.Tick = [&] { ticks.push_back(App->World->TickCount); };
  Hooks.Frame = [&] { presented.push_back(App->World->Renderer->FramesPresented); };
  StartWithScene();
  Steps(4);
  ASSERT_GE(App->World->TickCount, 3);
  std::vector<int32_t> everyTick(size_t(App->World->TickCount));
  std::iota(everyTick.begin(), everyTick.end(), 1);
  EXPECT_EQ(ticks, everyTick);
  EXPECT_EQ(presented, (std::vector<int32_t>{1, 2, 3, 4, 5}));

  System.Queue(WM_CLOSE);
  App->Step();
  ASSERT_TRUE(Starter->Terminated);
  EXPECT_EQ(presented.size(), 5u) << "no frame once the program has ended";
}

// A listener item records the renderer's aspect whenever it receives kEventResized. Each case must
// leave exactly one recorded aspect, equal to the view's final aspect, which proves the renderer
// was resized before the message reached items.
TEST_F(EngineAppTest, WindowEventsReachTheRendererBeforeTheItemsThatTakeMessages) {
  struct TListener : TItem {
    using TItem::TItem;
    void HandleMessage(const TCommand& message) override {
      if (message.Code == kEventResized) Aspects.push_back(World->Renderer->View.Aspect);
    }
    std::vector<float> Aspects;
  };
  const struct {
    const char* Label;
    std::function<void(TVeskApp&, TFakeWindowSystem&)> Send;
    float Aspect;
  } cases[] = {
      {"a resized window",
       [](TVeskApp& app, TFakeWindowSystem& system) {
         // Window handles count from 1, the fake system's list from 0.
         system.Windows[size_t(app.Window - 1)].Params.Rect = {0, 0, 400, 200};
         // WM_SIZE packs the width in the low word and the height in the high word: 400 by 200
         // gives aspect 2.
         system.Queue(WM_SIZE, 0, 400 | 200 << 16);
       },
       2},
      {"full screen", [](TVeskApp& app, TFakeWindowSystem&) { app.Commands->Post(engine_command::ToggleFullScreen); },
       1024.0f / 768},
  };
  for (const auto& c : cases) {
    StartWithScene();
    auto* listener = static_cast<TListener*>(App->World->AddItem(NewItem<TListener>("Listener", App->World.get())));
    listener->SetReceivesMessages(true);
    c.Send(*App, System);
    App->Step();
    const TRenderView& view = App->World->Renderer->View;
    EXPECT_FLOAT_EQ(view.Aspect, c.Aspect * view.AspectFactor) << c.Label;
    EXPECT_EQ(listener->Aspects, std::vector<float>{view.Aspect}) << c.Label << ": the renderer has the size first";
    // Freed in this order on each pass, so the next case starts a fresh application.
    App.reset();
    Starter.reset();
  }
}

// Each case prepares the database file and the graphics behaviour, captures standard error around
// Start, and checks three things: the program ended, each expected notice appeared, and a database
// that existed was left byte for byte.
TEST_F(EngineAppTest, FailedStartsEndTheProgramWithTheirNotices) {
  enum class TDatabase { Whole, Missing, CutShort, NotADatabase };
  struct TCase {
    const char* Label;
    TDatabase Database;
    bool NoLibrary;
    TDeviceResult Create;
    std::vector<std::string> Notices;
    const char* UnusableFolder = "";
  };
  const std::string fallback = "Can't start Windowed render mode\r\nTrying to start ";
  // The notices name a database that is present by its full path, but a missing one by its bare
  // name (see the first case).
  const std::string database = "the resource database " + (Data.Path() / "rcssaver.rdb").string();
  const TCase cases[] = {
      {"no resource database", TDatabase::Missing, false, TDeviceResult::Ok,
       {"the resource database rcssaver.rdb is missing"}},
      {"a database cut short", TDatabase::CutShort, false, TDeviceResult::Ok,
       {database + " cannot be read: it is cut short"}},
      {"no database", TDatabase::NotADatabase, false, TDeviceResult::Ok,
       {database + " cannot be read: it is not a resource database"}},
      {"no device library", TDatabase::Whole, true, TDeviceResult::Ok, {"DirectX 8 or greater is not installed!"}},
      {"no render mode", TDatabase::Whole, false, TDeviceResult::NotAvailable,
       {fallback + "Windowed mode...", fallback + "1024x768 16 bit mode...",
        "Can't start 1024x768 32 bit render mode\r\nTrying to start Windowed mode..."}},
      // The data set in the current directory is not read in its place.
      {"an installation folder that cannot be entered", TDatabase::Whole, false, TDeviceResult::Ok,
       {"the resource database rcssaver.rdb is missing in /nonexistent\n"}, "/nonexistent"},
  };
  // Read once, before any case changes the file, so each case starts from the whole database.
  const std::vector<uint8_t> whole = ReadFileBytes("rcssaver.rdb");
  for (const TCase& c : cases) {
    std::vector<uint8_t> bytes = whole;
    // Dropping the last byte gives the "cut short" notice.
    if (c.Database == TDatabase::CutShort) bytes.resize(bytes.size() - 1);
    if (c.Database == TDatabase::NotADatabase) bytes.assign({'#', 'i', 'n', 'i', '\n'});
    if (c.Database == TDatabase::Missing)
      std::filesystem::remove("rcssaver.rdb");
    else
      WriteFileBytes("rcssaver.rdb", bytes);
    NoDeviceLibrary = c.NoLibrary;
    CreateResult = c.Create;
    UnusableFolder = c.UnusableFolder;
    testing::internal::CaptureStderr();
    Start();
    const std::string notices = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Starter->Terminated) << c.Label;
    for (const std::string& notice : c.Notices) EXPECT_NE(notices.find(notice), std::string::npos) << c.Label << ": " << notices;
    App.reset();
    Starter.reset();
    if (c.Database != TDatabase::Missing) {
      EXPECT_EQ(ReadFileBytes("rcssaver.rdb"), bytes) << c.Label << ": left as it was";
    }
  }
}

// While D is held, HeldRight stays 1 and the target moves along Z only (X changes by less than 1).
// The bound asks for more than 1279 units over the four steps. Once D is released, further steps
// leave Z unchanged.
TEST_F(EngineAppTest, CameraKeysMoveTheOrbitWhileHeld) {
  StartWithScene();
  const TOrbit start = App->Orbit;
  System.SetKey('D', true);
  Steps(4);
  EXPECT_EQ(App->HeldRight, 1);
  // Yaw pi/2: "right" moves the target along Z, 5 x 128 units a tick.
  EXPECT_GT(App->Orbit.Z - start.Z, 640 * 2 - 1);
  EXPECT_NEAR(App->Orbit.X, start.X, 1);

  System.SetKey('D', false);
  App->Step();
  EXPECT_EQ(App->HeldRight, 0);
  const TOrbit released = App->Orbit;
  Steps(3);
  EXPECT_FLOAT_EQ(App->Orbit.Z, released.Z);

  // A key press while the GUI owns the keyboard does not move the camera.
  App->KeysBlocked = true;
  App->InputQueried = true;
  System.SetKey(kKeys.Left, true);
  App->Controller->Query(App->Commands.get(), kQueryBindings);
  App->ProcessCommands();
  EXPECT_EQ(App->HeldLeft, 0);
}

// With MouseCameraAlways set, holding the right button starts a drag and warps the cursor to the
// screen centre. A 40-pixel move turns the yaw by 40 / 180 * pi / 4, about 0.1745 rad, and the
// cursor is warped back. Each wheel notch changes LogDistance by 120 * 0.0015 = 0.18. The distance
// stays between 2000 and 10000.
TEST_F(EngineAppTest, RightDragTurnsTheCameraAndTheWheelZoomsWithinTheLimits) {
  StartWithScene();
  App->MouseCameraAlways = true;
  System.SetKey(kKeys.MouseRight, true);
  App->Step();
  ASSERT_TRUE(App->DragRotate);
  const TPoint centre{App->ScreenCenter(0), App->ScreenCenter(1)};
  EXPECT_EQ(System.Cursor, centre) << "the drag holds the mouse at the centre";

  const float yaw = App->Orbit.Yaw;
  System.Cursor = {centre.X + 40, centre.Y};
  App->Step();
  EXPECT_NEAR(App->Orbit.Yaw - yaw, 40.0f / 180 * std::numbers::pi_v<float> / 4, 1e-4);
  EXPECT_EQ(System.Cursor, centre) << "held again for the next delta";

  System.SetKey(kKeys.MouseRight, false);
  App->Step();
  EXPECT_FALSE(App->IsDragging());

  const auto wheel = [this](int notches) {
    // The signed notch count goes into the high word of wParam through int16_t, so that -1 keeps
    // its sign.
    System.Queue(WM_MOUSEWHEEL, TWParam(uint16_t(int16_t(notches * WHEEL_DELTA))) << 16);
    App->Step();
  };
  for (int i = 0; i < 100; ++i) wheel(-1);
  EXPECT_FLOAT_EQ(App->Orbit.LogDistance, std::log(10000.0f));
  wheel(2);
  // Two notches from the far limit: log(10000) - 0.36.
  EXPECT_NEAR(App->Orbit.LogDistance, std::log(10000.0f) - 2 * 120 * 0.0015f, 1e-4);
  for (int i = 0; i < 100; ++i) wheel(1);
  EXPECT_FLOAT_EQ(App->Orbit.LogDistance, std::log(2000.0f));
}

// Yaws 3 and -3 lie 6 rad apart going through 0 but only about 0.28 rad apart going through pi.
// FlyTo therefore moves the start to 3 - 2pi, about -3.283. Forty camera updates finish the
// transition at the target yaw. After Shake(3, 50), four updates leave no shaking and zero
// amplitude.
TEST_F(EngineAppTest, FlyToTurnsTheShortWayAndShakingEnds) {
  StartWithScene();
  App->Orbit.Yaw = 3.0f;
  App->UpdateCamera();
  TCamera target = App->CurrentCamera;
  target.Yaw = -3.0f;
  App->Orbit.Yaw = -3.0f;
  App->FlyTo(target);
  EXPECT_NEAR(App->TransitionStart.Yaw, 3.0f - 2 * std::numbers::pi_v<float>, 1e-4)
      << "the start is moved a full turn, so the camera turns through pi and not through 0";
  for (int i = 0; i < 40; ++i) App->UpdateCamera();
  EXPECT_FLOAT_EQ(App->TransitionT, 1);
  EXPECT_NEAR(App->CurrentCamera.Yaw, -3.0f, 1e-5);

  App->Shake(3, 50);
  for (int i = 0; i < 4; ++i) App->UpdateCamera();
  EXPECT_FALSE(App->Shaking);
  EXPECT_EQ(App->ShakeAmplitude, 0);
}

}  // namespace
