// The GUI application's input: the GUI keys and mouse gestures, the mouse
// handed to the GUI each frame, and the commands that change the GUI state.
#include "engine/app/gui_vesk_app.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/input/controller.h"
#include "engine/input/key_codes.h"
#include "engine/render/dx8_renderer.h"

namespace {

// Given to the double-click binding below.
constexpr uint16_t kDoubleClickTimeout = 300;  // ms

}  // namespace

// The engine's bindings come first. The left button produces three separate commands: press,
// release and click.
void TGUIVeskApp::BindControls() {
  TVeskApp::BindControls();
  TController& controller = *Controller;
  const auto click = [&controller](uint8_t key, int32_t code) {
    controller.AddCommandBinding(MakeNode(kNodeClick, key), code, 0);
  };
  click(kKeys.Escape, gui_event::EscapeKey);
  click(kKeys.Enter, gui_event::EnterKey);
  click(kKeys.Space, gui_command::SpaceKey);
  click(kKeys.Backspace, gui_command::BackspaceKey);
  click(kKeys.Delete, gui_event::DeleteKey);
  controller.AddCommandBinding(MakeNode(kNodePress, kKeys.MouseLeft), gui_event::ButtonDown, 0);
  controller.AddCommandBinding(MakeNode(kNodeRelease, kKeys.MouseLeft), gui_event::ButtonUp, 0);
  click(kKeys.MouseLeft, gui_event::ButtonPressed);
  click(kKeys.F1, gui_command::ToggleHelp);
  click(kKeys.F2, gui_command::ToggleFps);
  click(kKeys.Pause, gui_command::Pause);
  controller.AddCommandBinding(MakeNode(kNodeClick, kKeys.MouseLeft, MakeNode(kNodeClick, kKeys.MouseLeft)),
                               gui_command::DoubleClick, kDoubleClickTimeout);
  controller.AddCommandBinding(MakeNode(kNodeClick, kKeys.MouseRight), gui_command::RightClick, 0,
                               MakeNode(kNodeMove, 0));
  // Paste: Control+V, or Shift+Insert, each for as long as its modifier is held.
  controller.AddCommandBinding(MakeNode(kNodePress, kKeys.LeftControl, MakeNode(kNodeClick, kKeys.Letter('V'))),
                               gui_event::Paste, 0, MakeNode(kNodeRelease, kKeys.LeftControl));
  for (uint8_t shift : {kKeys.LeftShift, kKeys.RightShift})
    controller.AddCommandBinding(MakeNode(kNodePress, shift, MakeNode(kNodeClick, kKeys.Insert)), gui_event::Paste, 0,
                                 MakeNode(kNodeRelease, shift));
  // Otherwise only ButtonUp clears this flag.
  MouseDragGUI = false;
}

void TGUIVeskApp::ShowChangedSettings() {
  // Modified is cleared only after the copy, so each change reaches the widgets once. Copying into
  // the widgets only reads the store and does not set the flag again.
  if (!Config->Modified) return;
  SettingsToWidgets();
  Config->Modified = false;
}

void TGUIVeskApp::ProcessCommands() {
  // Without an active renderer and a controller, only the engine's processing runs.
  if (Renderer() && Renderer()->Active && Controller) {
    QueryInput();
    const TPoint mouse = Controller->MousePos;
    // With no GUIRoot the mouse is never over the GUI.
    MouseOverGUI = GUIRoot && GUIRoot->UpdateMouse(float(mouse.X), float(mouse.Y));
    KeysBlocked = MouseOverGUI || GUIHasFocus();
    // Handlers may post more commands: each is taken by value before it is handled.
    for (int32_t i = 0; i < Commands->Count(); ++i) ProcessGUICommand(TCommand((*Commands)[i]));
    // Recorded before the engine's processing walks the same queue.
    InputQueried = true;
  }
  TVeskApp::ProcessCommands();
}

void TGUIVeskApp::ProcessGUICommand(const TCommand& command) {
  const int32_t code = command.Code;
  if (code == gui_command::ToggleFps) {
    ToggleItem("FpsLabel", nullptr);
  } else if (code == gui_command::ToggleHelp) {
    ToggleItem("Help", nullptr);
  } else if (code == gui_command::Pause || code == gui_event::EscapeKey) {
    if (!GUIHasFocus()) GoToState(BackState());
  } else if (code == gui_command::RightClick) {
    if (!GUIHasFocus() && GUIState != gui_state::Play) GoToState(BackState());
  } else if (code == gui_command::DoubleClick) {
    // A double click opens the menu only during play and away from the GUI.
    if (!GUIHasFocus() && GUIState == gui_state::Play && !MouseOverGUI) GoToState(gui_state::MainMenu);
  } else if (code == gui_event::ButtonDown) {
    // A drag starts only when the press begins over the GUI.
    if (MouseOverGUI) MouseDragGUI = true;
  } else if (code == gui_event::ButtonUp) {
    MouseDragGUI = false;
  }
  // This check runs after the chain above, so a code in this range also reaches OnGUIEvent even
  // when it was handled above.
  if (code >= gui_command::FirstGUIEvent && code <= gui_command::LastGUIEvent) OnGUIEvent(command);
}
