// TGUIVeskApp, the engine application with its 2D GUI: the start scene's
// "GUI" gets the input, a GUI state picks the screen shown (menu, options
// pages, information pages), the GUI's own keys are bound, and the option
// widgets (GUI items named like settings) are kept in step with the settings.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/vesk_app.h"

class TGUI;
class TGUIItem;

// The GUI states; the game adds its own from 100 on.
namespace gui_state {
enum : uint32_t {
  Play = 0,
  MainMenu = 1,
  Options = 2,
  HighScores = 3,
  Info = 4,
  GameOptions = 5,
  PlayerOptions = 6,
  VideoOptions = 7,
  AudioOptions = 8,
};
}

// Codes of the application queue that the GUI application binds and handles.
namespace gui_command {
constexpr int32_t ToggleFps = 65736;   // F2
constexpr int32_t ToggleHelp = 65737;  // F1
constexpr int32_t Pause = 65945;
constexpr int32_t RightClick = 65946;  // cancelled by a mouse move
constexpr int32_t DoubleClick = 65947;
constexpr int32_t SpaceKey = 70538;
constexpr int32_t BackspaceKey = 70539;
// The range handed to OnGUIEvent.
constexpr int32_t FirstGUIEvent = 70635;
constexpr int32_t LastGUIEvent = 70785;
}  // namespace gui_command

class TGUIVeskApp : public TVeskApp {
 public:
  TGUIVeskApp(const std::string& title, TAppStarter* starter, const TRunOptions& options, TWorldFactory worldClass,
              TEnginePlatform platform, TFrameHooks hooks = {});

  // The engine's set-up, the GUI item classes, the start scene and its "GUI".
  // Ends with the starter's Terminated set unless the scene loaded.
  void Create() override;
  // The engine's bindings and the GUI's keys and mouse gestures.
  void BindControls() override;
  // Settings changed since the last tick show in their widgets.
  void ShowChangedSettings() override;
  // The GUI's mouse and commands, then the engine's on the same queue.
  void ProcessCommands() override;
  // The scene takes the start scene's place, its GUI included.
  bool ShowScene(const std::string& file) override;

  // Hides every screen of the states.
  virtual void HideScreens();
  virtual void EnableItem(const std::string& name);
  virtual void DisableItem(const std::string& name);
  // The value a switch label or switch button shows.
  virtual void SetItemState(const std::string& name, int32_t value);
  // A text item's or an editor's text; other items are left alone.
  virtual void SetItemText(const std::string& name, const std::string& text);
  // Text that is not ours (a name, a title) into a text item, shown as it is.
  void SetItemPlainText(const std::string& name, const std::string& text);
  // Empty when the item is neither a text item nor an editor.
  virtual void GetItemText(const std::string& name, std::string& text);
  // The option at that position of the settings store and the widget of its name.
  virtual void WidgetToSetting(const std::string& name, int32_t position);
  virtual void SettingToWidget(const std::string& name, int32_t position);
  virtual void SettingsToWidgets();
  virtual void WidgetsToSettings();
  // The render mode (restarted only when it changed), specular and sound volume.
  virtual void ApplySettings();
  // Runs after a group of settings was reset to its defaults; nothing here.
  virtual void SettingsReset();
  // A click on a GUI item, by the item's name.
  virtual void OnClick(TGUIItem* item);
  // Codes FirstGUIEvent .. LastGUIEvent of the queue.
  virtual void OnGUIEvent(const TCommand& command);
  // Shows the state's screen; the world runs only in play.
  virtual void SetState(uint32_t state);
  virtual void GoToState(uint32_t state);
  // Where Escape leads from the current state.
  virtual uint32_t BackState();

  // Opens a screen by name (--screen): a state's screen, or "Help" or one of its
  // pages "HelpPage1" .. "HelpPage4" over the main menu; any other name opens the menu.
  void OpenScreen(const std::string& name);
  // The GUI item of that name (cut to 255 characters) under GUIRoot; null for none.
  TGUIItem* FindGUIItem(const std::string& name) const;
  // Whether an item of the GUI has the keyboard.
  bool GUIHasFocus() const;

  TGUI* GUIRoot = nullptr;  // the scene item "GUI"; owned by the world
  uint32_t GUIState = gui_state::Play;
  std::string MenuScreenName = "MainMenu";
  bool MouseDragGUI = false;

 private:
  void ProcessGUICommand(const TCommand& command);
  // "HelpPage" + n + "But": that page shown, the other three hidden.
  bool ShowHelpPage(const std::string& button);
};
