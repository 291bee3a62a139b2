// The engine application: data files, world, renderer and its fall-back modes,
// the scene, the frame and the window messages.
#include "engine/app/vesk_app.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <numbers>

#include "engine/app/app_render_window.h"
#include "engine/app/app_starter.h"
#include "engine/app/default_settings.h"
#include "engine/app/engine_commands.h"
#include "engine/app/update_databases.h"
#include "basics/file_stream.h"
#include "engine/audio/dx8_audio_manager.h"
#include "engine/input/input_events.h"
#include "engine/input/win32_controller.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"
#include "engine/render/dx8_renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/terrain/landscape.h"
#include "engine/terrain/sky.h"
#include "engine/world/material_list.h"
#include "engine/world/scene_file.h"
#include "math/color.h"
#include "math/light.h"
#include "platform/graphics_device.h"

namespace {

// Size of each video mode by its position among the choices: position 4 gives 1024 by 768.
constexpr int32_t kModeWidths[video_mode::Count] = {800, 320, 640, 800, 1024, 1280};
constexpr int32_t kModeHeights[video_mode::Count] = {600, 240, 480, 600, 768, 1024};
// Indexed by the colour-depth choice and also by the depth-buffer choice: position 0 gives 16 bits
// and position 1 gives 32.
constexpr int32_t kColorDepthBits[] = {16, 32};
// The render modes tried after the settings' one: (video mode, colour depth).
constexpr int32_t kFallbacks[TVeskApp::kFallbackModes][2] = {{0, 0}, {4, 0}, {4, 1}};

// Relative, so it is resolved against the current directory, which RunProgram sets to the
// installation folder.
constexpr const char* kUpdateFolder = "update";
constexpr const char* kNoDeviceText =
    "DirectX 8 or greater is not installed!\r\nYou can download it at https://docs.mesa3d.org/download.html";
constexpr int kReportModeFailure = 2;
constexpr int kReportNoDevice = 4;

// A 90-degree field of view.
constexpr float kFieldOfView = std::numbers::pi_v<float> / 2;
constexpr float kNearClip = 10;
constexpr float kFarClip = 131072;
// Used wherever the world's tick length is not positive.
constexpr int32_t kDefaultTickLength = 30;
// The orbit camera of a scene shown on its own (--scene): world units and radians.
constexpr float kSceneViewDistance = 4000, kSceneViewMin = 300, kSceneViewMax = 60000;
constexpr float kSceneViewLift = 600, kSceneViewPitch = -0.25f;

// A read-back frame (RGB bytes) as an image of intermediate-form words.
TPixelImage ToPixelImage(const TRgbImage& frame) {
  TPixelImage image;
  image.Width = int32_t(frame.Width);
  image.Height = int32_t(frame.Height);
  // The size is multiplied in size_t so that a large width times height does not overflow 32 bits.
  image.Pixels.resize(size_t(frame.Width) * frame.Height);
  for (size_t i = 0; i < image.Pixels.size(); ++i) {
    const uint8_t* rgb = &frame.Pixels[i * 3];
    // Each pixel is three bytes R, G, B packed as 0xAARRGGBB with full alpha: bytes (10, 20, 30)
    // give 0xFF0A141E.
    image.Pixels[i] = uint32_t(rgb[2]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[0]) << 16 | 0xFF000000u;
  }
  return image;
}

}  // namespace

TVeskApp::TVeskApp(const std::string& title, TAppStarter* starter, const TRunOptions& options,
                   TWorldFactory worldClass, TEnginePlatform platform, TFrameHooks hooks)
    : TWin32App(title, starter, options),
      WorldClass_(std::move(worldClass)),
      Platform_(std::move(platform)),
      Hooks_(std::move(hooks)) {}

TVeskApp::~TVeskApp() {
  // The sounds belong to the world's resources; the items may still use the renderer.
  Audio.reset();
  World.reset();
  Renderer_.reset();
  Controller.reset();
  // The command queue goes last because the renderer was given a pointer to it.
  Commands.reset();
}

// ---- Construction ----

void TVeskApp::Create() {
  TWin32App::Create();
  // The base set-up may already have ended the run, and then nothing of the engine is built.
  if (Starter->Terminated) return;
  // Without a seed, the start tick seeds the generator, so unseeded runs differ while fixed-step
  // time starts from the real clock.
  FixedClock_ = System().GetTickCount();
  Random_.seed(Options.HasSeed ? Options.Seed : FixedClock_);

  // Every data file is named from the application name: for Name "saver", "saver.rdb",
  // "saver.vsd", "saver.vml" and "saver.vsl".
  DatabaseFile = Name + ".rdb";
  SceneFile = Name + ".vsd";
  MaterialListFile = Name + ".vml";
  SoundListFile = Name + ".vsl";
  Window = Starter->Handle;
  // It stays set unless the renderer starts.
  Starter->Terminated = true;
  InputQueried = KeysBlocked = MouseCameraAlways = false;
  // Leaving early keeps Terminated set, which RunProgram reads after Create as a failed set-up and
  // turns into exit code 1.
  if (Window == 0 || !OpenWorld()) return;
  // Updates are merged into the resources before any renderer uses them; the count taken is not
  // used here.
  MergeUpdateDatabases(*World->Resources, kUpdateFolder);

  // The renderer always starts in the starter's window.
  Settings.VideoMode.Select(video_mode::Windowed);
  CreateRenderer();
  // Without a back end the run reports it and stays ended.
  if (Renderer_->RendererState == renderer_state::NoBackEnd) {
    Starter->ReportMessage(kNoDeviceText, kReportNoDevice);
    return;
  }
  Controller = std::make_unique<TWin32Controller>(System(), Window);
  // The audio timing reads the real tick count even in a fixed-step run.
  Audio = std::make_unique<TDX8AudioManager>(Platform_.Sound, World->Resources.get(),
                                             [this] { return System().GetTickCount(); });
  // Many machines a saver runs on have no sound: one line, no more.
  if (Platform_.Sound != nullptr && !Audio->Ready) std::cerr << Name << ": no sound device, running silent\n";
  // Preset to position 4 (1024 by 768); TryRenderMode replaces it only when a full-screen mode
  // starts.
  FullScreenModeIndex = 4;
  // StartRenderer sees Terminated still set and so starts the device instead of restoring it; only
  // success lets the frame loop run.
  if (StartRenderer()) Starter->Terminated = false;

  // Camera distances are held as logarithms, here limited to 2000 to 10000 world units.
  MinLogDistance = std::log(2000.0f);
  MaxLogDistance = std::log(10000.0f);
  MinPitch = -std::numbers::pi_v<float> / 2;
  MaxPitch = 0;
  Orbit.LogDistance = std::log(200.0f);
  Orbit.Pitch = -std::numbers::pi_v<float> / 3;
  Orbit.Yaw = std::numbers::pi_v<float> / 2;
  UpdateCamera();
  CameraMode = 1;
  CameraSpeed = 5;
  // Preview and embedded runs get no control bindings.
  if (!InPreview()) BindControls();
}

bool TVeskApp::OpenWorld() {
  // The data files are read from the installation folder only, never from wherever
  // the program happens to be when that folder cannot be entered.
  if (!Starter->InInstallationFolder || !std::filesystem::exists(DatabaseFile)) {
    // The message names the starter's installation folder when it has one, else the current
    // directory.
    const std::string folder = !Starter->InstallationFolder.empty() ? Starter->InstallationFolder
                                                                     : std::filesystem::current_path().string();
    std::cerr << Name << ": the resource database " << DatabaseFile << " is missing in " << folder << '\n';
    return false;
  }
  try {
    // The app holds the stream because the world is given only a raw pointer to it.
    DatabaseStream = std::make_unique<TFileDStream>(DatabaseFile, kOpenRead, kDefaultAccess);
  } catch (const EInOutError& error) {
    std::cerr << Name << ": " << error.what() << '\n';
    return false;
  }
  // The world reads time through Clock(), so a fixed-step run gives it the stepped clock.
  World = WorldClass_(DatabaseStream.get(), [this] { return Clock(); });
  if (!World) return false;
  // Without its resources no scene can be drawn: the program ends.
  TResourceManager& resources = *World->Resources;
  // The absolute path is worked out once and copied into the handler for its messages.
  const std::string file = std::filesystem::absolute(DatabaseFile).string();
  if (!resources.LoadProblem().empty()) {
    std::cerr << Name << ": the resource database " << file << " cannot be read: " << resources.LoadProblem() << '\n';
    return false;
  }
  // The handler holds the resources by reference, so it relies on the world keeping them alive.
  resources.OnUnreadable = [this, file, &resources](int32_t index) {
    std::cerr << Name << ": the resource \"" << resources.Entry(index).Name << "\" of " << file
              << " cannot be read\n";
  };
  return true;
}

void TVeskApp::CreateRenderer() {
  // A fresh queue on each call; the renderer keeps only a raw pointer to it.
  Commands = std::make_unique<TCommandQueue>();
  std::unique_ptr<TGraphicsSystem> graphics = Platform_.Graphics ? Platform_.Graphics(Window) : nullptr;
  Renderer_ = std::make_unique<TDX8Renderer>(World->Resources.get(), Commands.get(), std::move(graphics), System());
  World->Renderer = Renderer_.get();
  Renderer_->WindowedStyle = Starter->WindowStyle;
  Renderer_->FrameRateLimit = uint32_t(FrameRateLimit());
  RenderWindow_ = std::make_unique<TAppRenderWindow>(System(), Window);
}

bool TVeskApp::InPreview() const { return Options.InPreview(); }

// ---- Settings ----

void TVeskApp::RegisterDefaults() {
  // The order of these calls is the order in which the settings enter the store.
  TWin32App::RegisterDefaults();
  RegisterFirstStart();
  RegisterPlayerDefaults();
  RegisterVideoDefaults();
  RegisterSoundDefaults();
}

void TVeskApp::RegisterFirstStart() { Settings.RegisterFirstStart(*Config); }
void TVeskApp::RegisterPlayerDefaults() { Settings.RegisterPlayers(*Config); }
void TVeskApp::RegisterVideoDefaults() { Settings.RegisterVideo(*Config); }
void TVeskApp::RegisterSoundDefaults() { Settings.RegisterSound(*Config); }

// ---- Renderer ----

std::string TVeskApp::ModeName(int32_t mode, int32_t depth) const {
  std::string name = mode >= 0 && mode < video_mode::Count ? kVideoModeNames[size_t(mode)] : "?";
  // Windowed mode shows no depth; ModeName(4, 1) gives the name of mode 4, a space and the name of
  // depth 1.
  if (mode != video_mode::Windowed && depth >= 0 && depth < int32_t(kColorDepthNames.size()))
    name += " " + kColorDepthNames[size_t(depth)];
  return name;
}

void TVeskApp::ReportModeFailure(int32_t mode, int32_t depth, int32_t nextMode, int32_t nextDepth) {
  Starter->ReportMessage("Can't start " + ModeName(mode, depth) + " render mode\r\nTrying to start " +
                             ModeName(nextMode, nextDepth) + " mode...",
                         kReportModeFailure);
}

bool TVeskApp::StartRenderer() {
  // Create sets Terminated before the first call, so that call starts the device; later calls,
  // made while running, restore it.
  const bool firstStart = Starter->Terminated;
  const int32_t mode = Settings.VideoMode.Index();
  const int32_t depth = Settings.ColorDepth.Index();
  // After the settings' mode fails, the fallback modes are tried in order, each failure reported
  // with the mode tried next, for at most four attempts in all.
  if (TryRenderMode(mode, depth, firstStart)) return true;
  ReportModeFailure(mode, depth, kFallbacks[0][0], kFallbacks[0][1]);
  for (int32_t i = 0; i < kFallbackModes; ++i) {
    if (TryRenderMode(kFallbacks[i][0], kFallbacks[i][1], firstStart)) return true;
    const int32_t next = (i + 1) % kFallbackModes;
    ReportModeFailure(kFallbacks[i][0], kFallbacks[i][1], kFallbacks[next][0], kFallbacks[next][1]);
  }
  return false;
}

bool TVeskApp::TryRenderMode(int32_t mode, int32_t depth, bool firstStart) {
  // A position outside the choices stands for the default's (or none). The
  // settings hold the mode tried, with the first depth buffer.
  const int32_t videoMode = Settings.VideoMode.ChoiceOrDefault(mode);
  // max keeps the index valid for kColorDepthBits when neither the position nor the default is
  // among the choices.
  const int32_t colorDepth = std::max(0, Settings.ColorDepth.ChoiceOrDefault(depth));
  // The depth buffer always asks for its first choice.
  const int32_t zDepth = std::max(0, Settings.ZBufferDepth.ChoiceOrDefault(0));
  // The attempt is written to the settings before the device starts, so a failed one stays there
  // until the next attempt replaces it.
  Settings.VideoMode.Select(videoMode);
  Settings.ColorDepth.Select(colorDepth);
  Settings.ZBufferDepth.Select(zDepth);
  TDX8Renderer& renderer = *Renderer_;
  // A video mode of -1 keeps the renderer's previous size.
  if (videoMode >= 0 && videoMode < video_mode::Count) {
    renderer.ModeWidth = kModeWidths[videoMode];
    renderer.ModeHeight = kModeHeights[videoMode];
  }
  renderer.ColorDepth = kColorDepthBits[colorDepth];
  renderer.ZDepth = kColorDepthBits[zDepth];
  renderer.FullScreen = videoMode != video_mode::Windowed;
  // A restore takes the mode, depth and full-screen fields just set on the renderer.
  const int32_t result =
      firstStart ? renderer.StartDevice(RenderWindow_.get(), uint16_t(renderer.ModeWidth), uint16_t(renderer.ModeHeight),
                                        uint16_t(renderer.ColorDepth), renderer.FullScreen, uint16_t(renderer.ZDepth),
                                        true, 0)
                 : renderer.RestoreDevice();
  // Any result except Failed counts as started.
  if (result == start_result::Failed) return false;
  VideoModeIndex = videoMode;
  ColorDepthIndex = colorDepth;
  // FullScreenModeIndex keeps the last full-screen mode that started.
  if (renderer.FullScreen) FullScreenModeIndex = VideoModeIndex;
  return true;
}

int32_t TVeskApp::ScreenCenter(int32_t axis) {
  if (!World || !Renderer_) return 0;
  // Axis 0 is horizontal; full screen takes half the viewport.
  if (Renderer_->FullScreen)
    return (axis == 0 ? Renderer_->View.ViewportWidth : Renderer_->View.ViewportHeight) / 2;
  const TRect rect = System().GetWindowRect(Window);
  // A window spanning 100 to 900 on an axis gives 500.
  return axis == 0 ? (rect.Left + rect.Right) / 2 : (rect.Top + rect.Bottom) / 2;
}

// ---- Scene ----

bool TVeskApp::StartScene() {
  // The world is initialised before the tick hook is set.
  World->Initialize();
  // Every tick ends with the application's part of it.
  World->AfterTick = [this](TCommandQueue&) { Tick(); };
  try {
    // A material list that cannot be read is reported, and the scene is still loaded.
    LoadMaterialsFile(*World, MaterialListFile);
  } catch (const EInOutError& error) {
    std::cerr << Name << ": the material list cannot be read: " << error.what() << '\n';
  }
  // Without a renderer no lights or scene file are set up, and the start counts as successful.
  if (!Renderer_) return true;

  Shaking = false;
  ShakeAmplitude = 0;
  Renderer_->SetProjection(kFieldOfView, Renderer_->View.Aspect, kNearClip, kFarClip);
  // The device is restored after the projection is set.
  Renderer_->RestoreDevice();
  // max keeps a specular index of -1 at 0.
  Renderer_->SetSpecular(std::max(0, Settings.Specular.Index()));
  TLight sun{};
  // A grey light at half strength, shining along (128, -64, 0) scaled to length 256.
  MakeLight(lkDirectional, VectorSetLength({128, -64, 0}, 256), sun, 0.5f, 0.5f, 0.5f, 0);
  World->AddLight(sun);
  World->SetAmbient(PackColor(96, 96, 96, 0));
  // Starting from the failure status makes a scene read that throws return false.
  int32_t status = kStatusReadFailed;
  try {
    status = LoadSceneFile(*World, SceneFile);
  } catch (const EInOutError& error) {
    std::cerr << Name << ": the scene cannot be read: " << error.what() << '\n';
  }
  GUIInput = false;
  BringToFront();
  return status == kStatusOk;
}

bool TVeskApp::ShowScene(const std::string& file) {
  int32_t status = kStatusReadFailed;
  try {
    status = LoadSceneFile(*World, file);
  } catch (const EInOutError& error) {
    std::cerr << Name << ": the scene " << file << " cannot be read: " << error.what() << '\n';
    // Unlike StartScene, a read that throws ends the call at once.
    return false;
  }
  // The sky and the ground span the world: the middle is that of the other items.
  TVector3 middle{};
  int32_t counted = 0;
  for (int32_t i = 0; i < World->RootCount(); ++i) {
    const TItem* item = World->RootItem(i);
    // Null roots are skipped along with the sky and the landscape.
    if (!item || dynamic_cast<const TSky*>(item) || dynamic_cast<const TLandscape*>(item)) continue;
    middle = VectorAdd(middle, item->GetWorldPosition());
    ++counted;
  }
  // Items at x 0 and 100 give a middle x of 50; with none counted, the middle stays at the origin.
  if (counted > 0) middle = VectorScale(middle, 1.0f / float(counted));
  World->Paused = false;
  // The effects draw from the world's random stream: a seeded one, so that they vary.
  World->SetRandomSeed(0, uint32_t(RandomUnit() * float(0xFFFFFF)), 1);
  // The zoom range becomes 300 to 60000 world units.
  MinLogDistance = std::log(kSceneViewMin);
  MaxLogDistance = std::log(kSceneViewMax);
  CameraMode = 4;
  // A little above the items: effects rise.
  Orbit = TOrbit{};
  Orbit.X = middle.X;
  Orbit.Y = middle.Y + kSceneViewLift;
  Orbit.Z = middle.Z;
  Orbit.LogDistance = std::log(kSceneViewDistance);
  Orbit.Pitch = kSceneViewPitch;
  UpdateCamera();
  return status == kStatusOk;
}

void TVeskApp::ShowItem(const std::string& name) {
  // Without a world, or when no item of that name is found, nothing happens.
  if (TItem* item = World ? World->FindItem(name, true) : nullptr) item->Show();
}

void TVeskApp::HideItem(const std::string& name) {
  if (TItem* item = World ? World->FindItem(name, true) : nullptr) item->Hide();
}

void TVeskApp::ToggleItem(const std::string& name, TItem* parent) {
  // With a parent, only its children are searched; otherwise the whole world.
  TItem* item = parent ? parent->FindChild(name, true) : World ? World->FindItem(name, true) : nullptr;
  if (!item) return;
  if (item->Flags & item_flag::Visible)
    item->Hide();
  else
    item->Show();
}

// ---- Frame ----

uint32_t TVeskApp::Clock() { return Options.FixedStep ? FixedClock_ : System().GetTickCount(); }

// Drawn from the generator's bits directly, so that a seed gives the same draws everywhere.
float TVeskApp::RandomUnit() { return float(Random_() >> 8) * (1.0f / 16777216.0f); }

// The 32-bit draw is scaled into [0, n) by multiply and shift: a draw of 0x80000000 with n 10
// gives 5; n of 1 or less gives 0.
int32_t TVeskApp::RandomBelow(int32_t n) { return n > 1 ? int32_t((uint64_t(Random_()) * uint64_t(n)) >> 32) : 0; }

// The world draws at the start of its frame: the picture shows the ticks of
// the frames before, and the input read after the present steers the next ticks.
void TVeskApp::Step() {
  // Counting first makes the first frame 1, the same count RunProgram uses, so a screenshot falls
  // on the last frame of a Frames run.
  ++FrameNumber;
  TakeMessage();
  // The clock moves before the world's frame, so the frame sees the new time.
  AdvanceFixedClock();
  // A message that ended the run skips the frame entirely.
  if (Starter->Terminated || !World || !Renderer_) return;
  World->Frame();
  ProcessWorldEvents(World->Notifications);
  Present();
  // Commands posted during the frame, such as wheel turns, are handled after the present and then
  // cleared.
  ProcessCommands();
  Commands->Reset();
  // The frame hook is skipped when the run ended during this frame.
  if (!Starter->Terminated && Hooks_.Frame) Hooks_.Frame();
}

void TVeskApp::AdvanceFixedClock() {
  if (!Options.FixedStep || !World) return;
  // With a tick length of 0, each frame moves the clock 30 ms.
  FixedClock_ += uint32_t(World->TickLength > 0 ? World->TickLength : kDefaultTickLength);
  FrameTime = FixedClock_;
}

void TVeskApp::Tick() {
  // This runs at the end of every world tick, through AfterTick.
  if (Hooks_.SteerCamera) Hooks_.SteerCamera();
  CameraControl();
  ShowChangedSettings();
  if (Hooks_.Tick) Hooks_.Tick();
}

void TVeskApp::Present() {
  Renderer_->SetCamera(CurrentCamera);
  // With Frames 0 no screenshot is taken, since the frame number is never 0 here.
  if (!Options.Screenshot.empty() && FrameNumber == Options.Frames) WriteScreenshot();
  Renderer_->EndFrame();
}

uint64_t TVeskApp::ShortestFramePeriod() const {
  // A 30 ms tick gives 30000 microseconds; without a world the result is 0.
  return World ? 1000 * uint64_t(World->TickLength > 0 ? World->TickLength : kDefaultTickLength) : 0;
}

void TVeskApp::WriteScreenshot() {
  TRgbImage frame;
  // A failure to capture or to write sets OutputFailed.
  if (!Renderer_->CaptureFrame(frame) || WritePngFile(Options.Screenshot, ToPixelImage(frame), false) != kStatusOk) {
    std::cerr << Name << ": the screenshot " << Options.Screenshot << " cannot be written\n";
    OutputFailed = true;
    return;
  }
  std::cout << Name << ": frame " << FrameNumber << " written to " << Options.Screenshot << '\n';
}

// The world's notifications are cleared each frame without being acted on.
void TVeskApp::ProcessWorldEvents(TCommandQueue& queue) { queue.Reset(); }

void TVeskApp::SendWindowEvent(const TCommand& event) {
  // The renderer sees each window event before the world does.
  Renderer_->HandleEvent(event.Code, event.Args[0], event.Args[1]);
  World->HandleMessage(event);
}

TLResult TVeskApp::HandleMessage(uint32_t message, TWParam wParam, TLParam lParam) {
  // Window events reach the engine only while the run goes on.
  if (!Starter->Terminated) {
    TCommand event;
    MessageToEvent(message, wParam, lParam, event);
    if (World && Renderer_) SendWindowEvent(event);
    if (Controller) Controller->HandleEvent(event);
    // The wheel reaches the camera through the command queue.
    if (message == WM_MOUSEWHEEL && Commands)
      Commands->Post(engine_command::MouseWheel, int16_t(uint16_t(wParam >> 16)));
  }
  // The minimise notice is posted even after the run has ended.
  if (message == WM_SIZE && wParam == SIZE_MINIMIZED && World) World->Notifications.Post(kNotifyMinimised);
  if (message == WM_ACTIVATEAPP && (wParam & 0xFFFF) <= 2 && Controller) {
    // Any drag is ended, and the bindings are queried again.
    EndDrag(1);
    DragPan = DragRotate = DragZoom = false;
    Controller->Query(nullptr, kQueryBindings);
  }
  // The keyboard-menu system command is kept from default handling.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) Starter->CallDefault = false;
  // The base handler always runs last, whatever was done above.
  return TWin32App::HandleMessage(message, wParam, lParam);
}
