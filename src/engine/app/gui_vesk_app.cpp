// The GUI application: construction, the GUI states and their screens, the
// items found by name, and what a click on a named item does.
#include "engine/app/gui_vesk_app.h"

#include <array>
#include <iostream>

#include "engine/app/app_starter.h"
#include "engine/gui/editor.h"
#include "engine/gui/frames.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_line.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/table.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"

namespace {

// Longer names are cut before the lookup, so such a name matches an item named by its first 255
// characters.
constexpr size_t kMaxItemName = 255;
// ShowHelpPage reads the page number from a single character, so this count must stay at most 9.
constexpr int32_t kHelpPages = 4;

// The classes a GUI scene names, in their registration order.
const std::array<const TItemClass*, 16> kGUIClasses = {
    &TGUI::Class,         &TGUICursor::Class,   &TGUIItem::Class, &TGUIPoint::Class,
    &TGUILine::Class,     &TPanel::Class,       &TLabel::Class,   &TButton::Class,
    &TSwitchButton::Class, &TSwitchLabel::Class, &TSlider::Class,  &TEditor::Class,
    &TList::Class,        &TTable::Class,       &TFrame::Class,   &TFramedButton::Class};

// The screens of states 2 .. 8 (state 1 shows MenuScreenName).
constexpr const char* kStateScreens[] = {"Options",       "HighScores",   "Info",        "GameOptions",
                                         "PlayerOptions", "VideoOptions", "AudioOptions"};

}  // namespace

TGUIVeskApp::TGUIVeskApp(const std::string& title, TAppStarter* starter, const TRunOptions& options,
                         TWorldFactory worldClass, TEnginePlatform platform, TFrameHooks hooks)
    : TVeskApp(title, starter, options, std::move(worldClass), std::move(platform), std::move(hooks)) {}

// Terminated is raised before the scene is read so that the early return for an unreadable scene
// leaves the application marked to end. It is lowered only at the end, whether or not a "GUI" item
// was found. The item classes are registered before StartScene because the scene names them.
void TGUIVeskApp::Create() {
  TVeskApp::Create();
  if (Starter->Terminated) return;
  Starter->Terminated = true;
  for (const TItemClass* itemClass : kGUIClasses) World->RegisterItemClass(*itemClass);
  if (!StartScene()) {
    std::cerr << Name << ": the scene " << SceneFile << " could not be read whole\n";
    return;
  }
  // The cast gives null when there is no "GUI" item or it is no TGUI; every name lookup then finds
  // nothing.
  GUIRoot = dynamic_cast<TGUI*>(World->FindItem("GUI", false));
  if (GUIRoot) GUIRoot->SetInput(Controller.get(), Commands.get());
  MenuScreenName = "MainMenu";
  Starter->Terminated = false;
}

// The old GUI belongs to the scene being replaced, so the pointer is dropped before that scene
// goes. Until GUIRoot is set again, FindGUIItem returns null.
bool TGUIVeskApp::ShowScene(const std::string& file) {
  GUIRoot = nullptr;
  return TVeskApp::ShowScene(file);
}

// ---- Items by name ----

TGUIItem* TGUIVeskApp::FindGUIItem(const std::string& name) const {
  if (!GUIRoot) return nullptr;
  return AsGUIItem(GUIRoot->FindChild(std::string_view(name).substr(0, kMaxItemName), true));
}

bool TGUIVeskApp::GUIHasFocus() const { return GUIRoot && GUIRoot->FocusedItem; }

void TGUIVeskApp::EnableItem(const std::string& name) {
  if (TGUIItem* item = FindGUIItem(name)) item->Enable();
}

void TGUIVeskApp::DisableItem(const std::string& name) {
  if (TGUIItem* item = FindGUIItem(name)) item->Disable();
}

// An unknown name or an item of neither class is left alone.
void TGUIVeskApp::SetItemState(const std::string& name, int32_t value) {
  TGUIItem* item = FindGUIItem(name);
  if (auto* label = dynamic_cast<TSwitchLabel*>(item))
    label->SetVariant(value);
  else if (auto* button = dynamic_cast<TSwitchButton*>(item))
    button->SetState(value);
}

void TGUIVeskApp::SetItemText(const std::string& name, const std::string& text) {
  TGUIItem* item = FindGUIItem(name);
  if (auto* editor = dynamic_cast<TEditor*>(item)) {
    if (TLabel* label = editor->TextLabel()) label->SetText(text);
  } else if (auto* textItem = dynamic_cast<TTextGUIItem*>(item)) {
    textItem->SetText(text);
  }
}

void TGUIVeskApp::SetItemPlainText(const std::string& name, const std::string& text) {
  if (auto* textItem = dynamic_cast<TTextGUIItem*>(FindGUIItem(name))) textItem->SetPlainText(text);
}

// A null item fails both casts, so an unknown name also clears text.
void TGUIVeskApp::GetItemText(const std::string& name, std::string& text) {
  TGUIItem* item = FindGUIItem(name);
  if (auto* editor = dynamic_cast<TEditor*>(item))
    text = editor->GetText();
  else if (auto* textItem = dynamic_cast<TTextGUIItem*>(item))
    text = textItem->Text;
  else
    text.clear();
}

// ---- States ----

void TGUIVeskApp::HideScreens() {
  HideItem(MenuScreenName);
  for (const char* screen : kStateScreens) HideItem(screen);
  HideItem("Help");
}

// The world is paused and focus removed for every state, and only Play resumes the world. States 2
// .. 8 index kStateScreens by state minus 2, so VideoOptions (7) shows "VideoOptions" at position
// 5. A game state such as 100 shows no screen but is still recorded in GUIState.
void TGUIVeskApp::SetState(uint32_t state) {
  HideScreens();
  if (World) World->Paused = true;
  if (GUIRoot && GUIRoot->FocusedItem) GUIRoot->FocusedItem->SetFocus(false);
  if (state == gui_state::Play) {
    if (World) World->Paused = false;
  } else if (state == gui_state::MainMenu) {
    ShowItem(MenuScreenName);
  } else if (state >= gui_state::Options && state <= gui_state::AudioOptions) {
    ShowItem(kStateScreens[state - gui_state::Options]);
    // Only the option pages (5 .. 8) reload their widgets from the settings when shown.
    if (state >= gui_state::GameOptions) SettingsToWidgets();
  }
  GUIState = state;
}

void TGUIVeskApp::GoToState(uint32_t state) { SetState(state); }

// Play, Options, HighScores, Info and any game state lead to the main menu, so Escape during play
// opens the menu.
uint32_t TGUIVeskApp::BackState() {
  if (GUIState == gui_state::MainMenu) return gui_state::Play;
  if (GUIState >= gui_state::GameOptions && GUIState <= gui_state::AudioOptions) return gui_state::Options;
  return gui_state::MainMenu;
}

// "Info" finds state 4 and returns. "HelpPage3" fails that search, opens the menu, and
// ShowHelpPage("HelpPage3But") shows page 3 before "Help" is shown.
void TGUIVeskApp::OpenScreen(const std::string& name) {
  for (uint32_t state = gui_state::Options; state <= gui_state::AudioOptions; ++state)
    if (name == kStateScreens[state - gui_state::Options]) return GoToState(state);
  GoToState(gui_state::MainMenu);
  if (name == "Help" || ShowHelpPage(name + "But")) ShowItem("Help");
}

// ---- Clicks ----

bool TGUIVeskApp::ShowHelpPage(const std::string& button) {
  constexpr std::string_view prefix = "HelpPage", suffix = "But";
  // The button name must be exactly 12 characters, "HelpPage", one character, then "But".
  if (button.size() != prefix.size() + 1 + suffix.size() || !button.starts_with(prefix) || !button.ends_with(suffix))
    return false;
  // "HelpPage2But" gives '2' - '0' = 2. A non-digit falls outside 1 .. 4 and is rejected.
  const int32_t page = button[prefix.size()] - '0';
  if (page < 1 || page > kHelpPages) return false;
  for (int32_t n = 1; n <= kHelpPages; ++n) {
    // The page items carry no "But" suffix, for example "HelpPage1".
    const std::string name = std::string(prefix) + char('0' + n);
    if (n == page)
      ShowItem(name);
    else
      HideItem(name);
  }
  return true;
}

void TGUIVeskApp::OnClick(TGUIItem* item) {
  if (!item) return;
  const std::string& name = item->Name;
  // Help page buttons are handled first and end the click.
  if (ShowHelpPage(name)) return;
  const auto is = [&name](std::initializer_list<const char*> names) {
    for (const char* one : names)
      if (name == one) return true;
    return false;
  };
  if (is({"MenuBut"})) {
    GoToState(gui_state::MainMenu);
  } else if (is({"MenuNewGame", "MenuGameOptions"})) {
    GoToState(gui_state::GameOptions);
  } else if (is({"NewGame"})) {
    GoToState(gui_state::Play);
    // GoToState(Play) does not reload the widgets, so the values the player set are still in them
    // when they are copied to the settings.
    WidgetsToSettings();
    ApplySettings();
  } else if (is({"MenuQuit", "QuitBut"})) {
    // This is the same flag Create raises to end the application.
    Starter->Terminated = true;
  } else if (is({"MenuResume", "Return", "HighScoresOK", "InfoOK", "HighScoreOK"})) {
    GoToState(BackState());
  } else if (is({"HelpOKBut"})) {
    HideItem("Help");
  } else if (is({"MenuInfo"})) {
    GoToState(gui_state::Info);
  } else if (is({"MenuHelp", "HelpBut"})) {
    ToggleItem("Help", nullptr);
  } else if (is({"QuickHelp"})) {
    ToggleItem("HelpPanel", item);
  } else if (is({"QuickHelpOK"})) {
    // Only hidden when its parent is "HelpPanel".
    if (item->Parent && item->Parent->Name == "HelpPanel") item->Parent->Hide();
  } else if (is({"MenuHighScores"})) {
    GoToState(gui_state::HighScores);
  } else if (is({"MenuOptions"})) {
    // Unlike the other buttons, this calls SetState directly, so an override of GoToState is not
    // used here.
    SetState(gui_state::Options);
  } else if (is({"MenuPlayerOptions"})) {
    GoToState(gui_state::PlayerOptions);
  } else if (is({"MenuVideoOptions"})) {
    GoToState(gui_state::VideoOptions);
  } else if (is({"MenuAudioOptions"})) {
    GoToState(gui_state::AudioOptions);
  } else if (is({"VideoOptionsOK", "PlayerOptionsOK", "AudioOptionsOK"})) {
    // From an option page BackState gives Options, which does not reload the widgets, so their
    // values survive to WidgetsToSettings.
    GoToState(BackState());
    WidgetsToSettings();
    ApplySettings();
  } else if (is({"VideoOptionsReset"})) {
    // Re-registering sets each option of the group back to its default value. SettingsReset then
    // runs, and the widgets show the result.
    RegisterVideoDefaults();
    SettingsReset();
    SettingsToWidgets();
  } else if (is({"PlayerOptionsReset"})) {
    RegisterPlayerDefaults();
    SettingsReset();
    SettingsToWidgets();
  }
}

void TGUIVeskApp::OnGUIEvent(const TCommand& command) {
  TGUIItem* item = GUIEventItem(command);
  if (command.Code == gui_event::Click) {
    OnClick(item);
  } else if (command.Code == gui_event::Change && item && item->Name == "HostList") {
    if (auto* list = dynamic_cast<TList*>(item)) {
      if (list->Selected < 0)
        DisableItem("JoinBut");
      else
        EnableItem("JoinBut");
    }
  }
}
