// The engine application's input: its bindings, the input query of a frame,
// the engine commands of the application queue and the camera drags.
#include <algorithm>

#include "engine/app/engine_commands.h"
#include "engine/app/vesk_app.h"
#include "engine/input/controller.h"
#include "engine/input/key_codes.h"
#include "engine/render/dx8_renderer.h"
#include "engine/world/world.h"

namespace {

constexpr float kWheelZoomScale = 0.0015f;
constexpr float kDragZoomScale = 0.005f;
constexpr int32_t kDragModes = 3;

}  // namespace

// A press sends the camera command, which ProcessCommand turns into setting the held byte; the
// release clears the byte directly through the variable binding, so a key counts as held from its
// press command until its release.
void TVeskApp::BindCameraKey(uint8_t key, int32_t command, uint8_t* held) {
  Controller->AddCommandBinding(MakeNode(kNodePress, key), command, 0);
  Controller->AddVariableBinding(MakeNode(kNodeRelease, key), kClearByte, held, 0, 0);
}

// The binding query comes first, then the eight camera keys, then the mouse buttons and movement,
// and finally the mouse capture.
void TVeskApp::BindControls() {
  // Keys held at this moment must not fire.
  Controller->Query(nullptr, kQueryBindings);
  if (CameraKeys) {
    using namespace engine_command;
    // The order of this list must match the held[] list in ProcessCommand, because each entry's
    // command is CameraKeyFirst plus its position, and ProcessCommand indexes held[] by that
    // offset.
    const struct {
      uint8_t Letter, Other;
      uint8_t* Held;
    } keys[] = {{'A', kKeys.Left, &HeldLeft}, {'W', kKeys.Up, &HeldForward},   {'S', kKeys.Down, &HeldBack},
                {'D', kKeys.Right, &HeldRight}, {'Q', kKeys.Home, &HeldQ},     {'E', kKeys.PageUp, &HeldE},
                {'Z', kKeys.End, &HeldZ},       {'C', kKeys.PageDown, &HeldC}};
    int32_t command = CameraKeyFirst;
    for (const auto& key : keys) {
      // Only the four arrow keys depend on ArrowCameraKeys. Home, PageUp, End and PageDown are
      // always bound alongside Q, E, Z and C.
      const bool arrow = key.Other == kKeys.Left || key.Other == kKeys.Up || key.Other == kKeys.Down ||
                         key.Other == kKeys.Right;
      BindCameraKey(key.Letter, command, key.Held);
      if (ArrowCameraKeys || !arrow) BindCameraKey(key.Other, command, key.Held);
      ++command;
    }
  }
  // The right button drags to rotate, the middle one to zoom, when the mouse may steer
  // the camera; the movement reaches the drags as deltas.
  Controller->AddCommandBinding(MakeNode(kNodePress, kKeys.MouseRight), engine_command::MouseRotate, 0);
  Controller->AddCommandBinding(MakeNode(kNodeRelease, kKeys.MouseRight), engine_command::EndRotate, 0);
  Controller->AddCommandBinding(MakeNode(kNodePress, kKeys.MouseMiddle), engine_command::MouseZoom, 0);
  Controller->AddCommandBinding(MakeNode(kNodeRelease, kKeys.MouseMiddle), engine_command::EndZoom, 0);
  // Every mouse movement becomes a MouseMoved command with the movement packed into one argument.
  // ProcessMouseMove acts on it only while a drag flag is set.
  Controller->AddCommandBinding(MakeNode(kNodeMove, 0), engine_command::MouseMoved, 0);

  // The flag is cleared on every rebinding, so a pointer that was over a widget no longer blocks
  // the mouse drags.
  MouseOverGUI = false;
  // With the cursor hidden, the mouse is placed at the render area's centre in client coordinates
  // and held there. Later movement then arrives as offsets from that centre.
  if (!Controller->CursorShown) {
    const TPoint center{ScreenCenter(0), ScreenCenter(1)};
    Controller->MousePos = System().ScreenToClient(Window, center);
    Controller->CaptureMouse(center.X, center.Y);
  }
}

// With GUIInput the query uses the mask 0xFF and the key events are posted into the same queue.
// Without it, only the bindings are queried.
void TVeskApp::QueryInput() {
  if (GUIInput) {
    Controller->Query(Commands.get(), 0xFF);
    Controller->PostKeyEvents(*Commands);
  } else {
    Controller->Query(Commands.get(), kQueryBindings);
  }
}

void TVeskApp::ProcessCommands() {
  // No renderer, an inactive renderer or no controller skips the whole pass, and the flags below
  // are then left as they are.
  if (!Renderer() || !Renderer()->Active || !Controller) return;
  // InputQueried lets a frame that has already queried the input avoid a second query, which would
  // add the same commands again.
  if (!InputQueried) QueryInput();
  for (int32_t i = 0; i < Commands->Count(); ++i) ProcessCommand((*Commands)[i]);
  // Both flags are reset after the pass, so KeysBlocked suppresses key presses for a single pass
  // only.
  InputQueried = false;
  KeysBlocked = false;
}

void TVeskApp::ProcessCommand(const TCommand& command) {
  using namespace engine_command;
  const int32_t code = command.Code;
  const int32_t argument = command.Args[0];
  if (code == ToggleFullScreen) {
    TDX8Renderer& renderer = *Renderer();
    if (renderer.FullScreen) {
      // The full-screen mode and depth are remembered on the way to windowed mode, so the next
      // toggle restores them instead of using defaults.
      FullScreenModeIndex = Settings.VideoMode.Index();
      ColorDepthIndex = Settings.ColorDepth.Index();
      Settings.VideoMode.Select(video_mode::Windowed);
      renderer.SetFullScreen(false);
    } else {
      Settings.VideoMode.Select(FullScreenModeIndex);
      Settings.ColorDepth.Select(ColorDepthIndex);
      renderer.SetFullScreen(true);
    }
    // The bindings are queried without a queue so that keys held during the switch do not fire
    // afterwards.
    Controller->Query(nullptr, kQueryBindings);
    TCommand resized;
    resized.Code = 65537;
    // The resize event carries the new viewport size to the renderer and then to the items that
    // take messages.
    resized.Args[0] = renderer.View.ViewportWidth;
    resized.Args[1] = renderer.View.ViewportHeight;
    SendWindowEvent(resized);
  } else if (code == MouseMoved) {
    ProcessMouseMove(argument);
  } else if (code == MouseWheel) {
    // The low half of the argument is a signed wheel delta. For example, 120 lowers the log
    // distance by 120 × 0.0015 = 0.18, which multiplies the distance by about 0.835. A delta of
    // −120 raises it by the same amount.
    Orbit.LogDistance = ClampLogDistance(Orbit.LogDistance - float(int16_t(argument & 0xFFFF)) * kWheelZoomScale);
  } else if (code >= BeginPan && code <= BeginZoom) {
    // Subtracting BeginPan gives the drag index: 0 for pan, 1 for rotate, 2 for zoom.
    BeginDrag(code - BeginPan);
  } else if (code == MouseRotate || code == MouseZoom) {
    // A mouse drag starts only when the pointer is not over a widget and either MouseCameraAlways
    // is set or the MouseCameraControl setting has index 1.
    if (!MouseOverGUI && (MouseCameraAlways || Settings.MouseCameraControl.Index() == 1))
      BeginDrag(code == MouseRotate ? 1 : 2);
  } else if (code >= EndPan && code <= EndZoom) {
    EndDrag(code - EndPan);
  } else if (code >= CameraKeyFirst && code <= CameraKeyLast) {
    uint8_t* held[] = {&HeldLeft, &HeldForward, &HeldBack, &HeldRight, &HeldQ, &HeldE, &HeldZ, &HeldC};
    // While KeysBlocked is set, a press is ignored, but its release binding still clears the byte.
    if (!KeysBlocked) *held[code - CameraKeyFirst] = 1;
  }
}

void TVeskApp::ProcessMouseMove(int32_t argument) {
  // The argument is x + y * 65536: x is its low half, signed; y what remains.
  const int32_t x = int16_t(argument & 0xFFFF);
  // Worked example: x = −3 and y = 2 pack as −3 + 2 × 65536 = 131069. The low half 0xFFFD gives x
  // = −3, and (131069 + 3) / 65536 gives y = 2.
  const int32_t y = (argument - x) / 65536;
  if (DragPan) MoveCamera(float(x), float(y));
  // Vertical movement pitches the camera and horizontal movement yaws it, through TurnCamera's
  // quarter-degree scaling.
  if (DragRotate) TurnCamera(float(y), float(x));
  if (DragZoom) Orbit.LogDistance = ClampLogDistance(Orbit.LogDistance + float(y) * kDragZoomScale);
}

bool TVeskApp::IsDragging() const { return DragPan || DragRotate || DragZoom; }

// A drag that is already on returns without capturing again. An index outside 0..2 sets no flag
// but still captures the mouse.
void TVeskApp::BeginDrag(int32_t mode) {
  bool* drags[kDragModes] = {&DragPan, &DragRotate, &DragZoom};
  if (mode >= 0 && mode < kDragModes) {
    if (*drags[mode]) return;
    *drags[mode] = true;
  }
  // Held at the centre, the mouse reports its movement as deltas.
  if (Controller) Controller->CaptureMouse(ScreenCenter(0), ScreenCenter(1));
}

void TVeskApp::EndDrag(int32_t mode) {
  bool* drags[kDragModes] = {&DragPan, &DragRotate, &DragZoom};
  if (mode >= 0 && mode < kDragModes) {
    if (!*drags[mode]) return;
    *drags[mode] = false;
  }
  // Ending any one drag releases the capture at once.
  if (Controller) Controller->CaptureMouse(-1, -1);
}
