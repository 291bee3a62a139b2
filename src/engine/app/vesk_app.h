// TVeskApp, the engine application: it opens the data files named after the
// application, merges the update databases, builds the world, starts the
// renderer through its fall-back modes, creates the input controller and the
// audio manager, loads the scene, runs the frame (Step, the one place that
// orders it), and steers the orbit camera with keys and mouse drags, with
// transitions and shaking.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "basics/command_queue.h"
#include "engine/app/win32_app.h"
#include "engine/render/render_types.h"
#include "engine/world/world.h"

class TAppRenderWindow;
class TController;
class TDX8AudioManager;
class TDX8Renderer;
class TFileDStream;
class TGraphicsSystem;
class TSoundSystem;

// Target, angles (radians) and the natural logarithm of the camera's distance.
struct TOrbit {
  float X = 0, Y = 0, Z = 0;
  float Pitch = 0, Yaw = 0, Roll = 0;
  float LogDistance = 0;
};

// The platform parts the engine runs on, made by the program entry.
struct TEnginePlatform {
  // The graphics system for the window; none (or a null result) means there is no
  // device library.
  std::function<std::unique_ptr<TGraphicsSystem>(TWindowHandle window)> Graphics;
  TSoundSystem* Sound = nullptr;  // not owned; none keeps the audio silent
};

// What the program above the engine adds to the frame: plain calls, made at
// fixed points of Step. Either may be empty.
struct TFrameHooks {
  // At the end of every simulation tick, before the camera: the game's own
  // steering of the camera, which the view keys then move.
  std::function<void()> SteerCamera;
  // At the end of every simulation tick, after the camera and the widgets.
  std::function<void()> Tick;
  // At the end of every frame that leaves the program running.
  std::function<void()> Frame;
};

// Makes the world of the application's class on the resource database stream.
using TWorldFactory = std::function<std::unique_ptr<TWorld>(TDStream* stream, TWorld::TClock clock)>;

namespace video_mode {
constexpr int32_t Windowed = 0;
constexpr int32_t Count = 6;
}  // namespace video_mode

class TVeskApp : public TWin32App {
 public:
  static constexpr int32_t kFallbackModes = 3;
  static constexpr float kTransitionStep = 0.03f;

  TVeskApp(const std::string& title, TAppStarter* starter, const TRunOptions& options,
           TWorldFactory worldClass, TEnginePlatform platform, TFrameHooks hooks = {});
  // The world (with the items), then the renderer, the controller and the queue;
  // then the settings are written.
  ~TVeskApp() override;

  // The data files, the world, the renderer and its mode, the controller, the
  // audio manager and the camera. Ends with the starter's Terminated set unless
  // the renderer started.
  void Create() override;
  // The frame, top to bottom: one window message, the clock, the world (it draws
  // what the last ticks left, then runs the due ticks, each ending with the
  // application's tick), the world's notifications, the camera and the present,
  // the input and the commands it gave, then the hooks' frame.
  void Step() final;
  uint64_t ShortestFramePeriod() const override;
  TLResult HandleMessage(uint32_t message, TWParam wParam, TLParam lParam) override;
  void RegisterDefaults() override;

  // The material list and the scene, with the default light and ambient colour;
  // false when the scene could not be read.
  virtual bool StartScene();
  // The scene file in place of the world's items, running, with the orbit
  // camera over the middle of its items; false when it cannot be read whole.
  virtual bool ShowScene(const std::string& file);
  virtual void RegisterFirstStart();
  virtual void RegisterPlayerDefaults();
  virtual void RegisterVideoDefaults();
  virtual void RegisterSoundDefaults();
  // Camera keys (with CameraKeys) and the mouse drags; the mouse is held at the
  // screen centre unless the cursor is shown.
  virtual void BindControls();
  // The settings' render mode, else the fall-back modes in turn.
  virtual bool StartRenderer();
  virtual bool TryRenderMode(int32_t mode, int32_t depth, bool firstStart);
  // The screen coordinate of the render area's centre on axis 0 (x) or 1 (y).
  virtual int32_t ScreenCenter(int32_t axis);
  virtual void ShowItem(const std::string& name);
  // Hides the item found under parent (the world when none) when visible, else shows it.
  virtual void ToggleItem(const std::string& name, TItem* parent);
  virtual void HideItem(const std::string& name);
  // Handles the world's notifications; the engine only empties the queue.
  virtual void ProcessWorldEvents(TCommandQueue& queue);
  // The camera keys of CameraMode, once per simulation tick.
  virtual void CameraControl();
  // Settings changed since the last tick show in their widgets; the engine has none.
  virtual void ShowChangedSettings() {}
  virtual bool IsDragging() const;
  virtual void MoveCamera(float side, float forward);
  // Degrees, of which a quarter is applied.
  virtual void TurnCamera(float pitch, float yaw);
  virtual void OrbitToCamera(const TOrbit& orbit, TCamera& camera) const;
  virtual void CameraToOrbit(const TCamera& camera, TOrbit& orbit, float logDistance) const;
  // A smooth transition from the current camera to camera.
  virtual void FlyTo(const TCamera& camera);
  virtual void Shake(int32_t frames, float amplitude);
  // The orbit taken from the current camera.
  virtual void SyncOrbit();
  virtual void ComputeCamera(TCamera& camera);
  virtual void UpdateCamera();
  virtual void QueryInput();
  virtual void ProcessCommands();
  virtual void BeginDrag(int32_t mode);
  virtual void EndDrag(int32_t mode);

  // Whether the starter runs in preview (or a lent window): no controls are bound.
  bool InPreview() const;
  // The camera's distance kept within the zoom limits.
  float ClampLogDistance(float logDistance) const;
  // The world clock: real milliseconds, or one tick length a frame with --fixed-step.
  uint32_t Clock();
  // A fresh random number in [0, 1) of the application's generator (--seed).
  float RandomUnit();
  // A fresh random whole number in 0 .. n - 1 (0 when n < 1).
  int32_t RandomBelow(int32_t n);

  std::unique_ptr<TWorld> World;
  std::unique_ptr<TDX8AudioManager> Audio;
  std::unique_ptr<TController> Controller;
  std::unique_ptr<TCommandQueue> Commands;
  bool GUIInput = false;
  TOrbit Orbit;
  float MinLogDistance = 0, MaxLogDistance = 0;
  float MinPitch = 0, MaxPitch = 0;
  bool CameraKeys = false;
  bool ArrowCameraKeys = true;  // with CameraKeys: the arrow keys move the camera as W, A, S, D do
  bool MouseCameraAlways = false;
  int32_t CameraMode = 1;
  float CameraSpeed = 5.0f;
  std::string DatabaseFile, SceneFile, MaterialListFile, SoundListFile;
  TWindowHandle Window = 0;
  std::unique_ptr<TFileDStream> DatabaseStream;
  bool MouseOverGUI = false;
  bool DragPan = false, DragRotate = false, DragZoom = false;
  uint8_t HeldLeft = 0, HeldForward = 0, HeldBack = 0, HeldRight = 0;
  uint8_t HeldQ = 0, HeldE = 0, HeldZ = 0, HeldC = 0;
  bool KeysBlocked = false;
  bool InputQueried = false;
  bool Transitioning = false, Shaking = false;
  TCamera TransitionStart;
  TCamera CurrentCamera;
  float TransitionT = 0, TransitionStep = kTransitionStep;
  int32_t ShakeFramesLeft = 0, ShakeFrames = 0;
  float ShakeAmplitude = 0;
  int32_t VideoModeIndex = 0, ColorDepthIndex = 0;
  int32_t FullScreenModeIndex = 4;

  // The developer options of the command line (--fixed-step, --seed, --screenshot, --level).
  int32_t FrameNumber = 0;  // frames stepped

 protected:
  // The renderer while it exists (also World->Renderer).
  TDX8Renderer* Renderer() const { return Renderer_.get(); }

 private:
  bool OpenWorld();
  void CreateRenderer();
  // The steps of the frame that no level above changes.
  void AdvanceFixedClock();
  // The application's part of a simulation tick: camera, widgets, the hooks' tick.
  void Tick();
  // The camera to the renderer, the screenshot when due, the picture shown.
  void Present();
  // A window event to the renderer, then to the items that take messages.
  void SendWindowEvent(const TCommand& event);
  // "Can't start <mode> render mode" and the mode tried next, kind 2.
  void ReportModeFailure(int32_t mode, int32_t depth, int32_t nextMode, int32_t nextDepth);
  std::string ModeName(int32_t mode, int32_t depth) const;
  void BindCameraKey(uint8_t key, int32_t command, uint8_t* held);
  void ProcessCommand(const TCommand& command);
  void ProcessMouseMove(int32_t argument);
  // The last frame of a --screenshot run, read back before it is presented.
  void WriteScreenshot();

  TWorldFactory WorldClass_;
  TEnginePlatform Platform_;
  TFrameHooks Hooks_;
  std::unique_ptr<TDX8Renderer> Renderer_;
  std::unique_ptr<TAppRenderWindow> RenderWindow_;
  std::mt19937 Random_;
  uint32_t FixedClock_ = 0;
};
