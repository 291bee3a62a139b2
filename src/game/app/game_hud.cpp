// The HUD's items found by name, the level start, and the per-tick update of
// the top bar, the wind arrows, the flash and the message log.
#include "game/app/game_hud.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "basics/text.h"
#include "engine/app/gui_vesk_app.h"
#include "engine/gui/gui.h"
#include "engine/gui/markup.h"
#include "engine/gui/messages_list.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_items.h"
#include "engine/gui/zooming_message.h"
#include "engine/render/renderer.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/levels/player.h"
#include "game/pointer.h"
#include "game/tank.h"

namespace {

// Separates the names in the "WeaponNames" text; the pieces, in order, become WeaponNames_,
// indexed by the global ammunition index.
constexpr std::string_view kVariantSeparator = "\\&";
// A wind of 0.4 shows as 0.4 · 25 = 10 and draws an arrow 10 · 1.2 + 10 = 22 long; no wind still
// gets an arrow 10 long.
constexpr float kWindScale = 25;        // wind to the value shown
constexpr float kArrowScale = 1.2f;     // shown value to arrow length
constexpr float kArrowBase = 10;        // length of the arrow of no wind
// The result screens, on which the message log shows.
constexpr uint32_t kResultStates[] = {101, 102, 107};

// Searches the whole GUI tree; null when no item has the name or the item is of another kind, so
// every caller checks for null.
template <typename TKind>
TKind* Find(const TGUI& GUI, std::string_view Name) {
  return dynamic_cast<TKind*>(GUI.FindChild(Name, true));
}

// Accepts null and calls Show or Hide only when the visibility would change, so calling it every
// tick does nothing most of the time.
void ShowOrHide(TItem* Item, bool Shown) {
  if (!Item || bool(Item->Flags & item_flag::Visible) == Shown) return;
  if (Shown)
    Item->Show();
  else
    Item->Hide();
}

// Writes the number without building a string: most ticks it is unchanged.
void SetNumber(TLabel* Label, int64_t Value) {
  if (!Label) return;
  // 24 chars hold any int64_t (at most 20 with the sign), so to_chars cannot run out of room.
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
  Label->SetText(std::string_view(text, size_t(end - text)));
}

void SetText(TLabel* Label, std::string_view Text) {
  if (Label) Label->SetText(Text);
}

}  // namespace

TGameHud::TGameHud(TGUIVeskApp& App, TGUI& GUI, std::span<const TPlayer> Players)
    : App_(App), Players_(Players), PointerAngle_(std::numbers::pi_v<float> / 2) {
  PlayerLabel_ = Find<TLabel>(GUI, "PlayerLabel");
  ScoreLabel_ = Find<TLabel>(GUI, "ScoreLabel");
  WeaponLabel_ = Find<TLabel>(GUI, "WeaponLabel");
  ShellsLabel_ = Find<TLabel>(GUI, "ShellsLabel");
  AngleLabel_ = Find<TLabel>(GUI, "AngleLabel");
  PowerLabel_ = Find<TLabel>(GUI, "PowerLabel");
  WindLabel_ = Find<TLabel>(GUI, "WindLabel");
  WeaponIcon_ = Find<TPanel>(GUI, "WeaponIcon");
  PowerSlider_ = Find<TSlider>(GUI, "PowerSlider");
  LeftWind_ = Find<TGUIItem>(GUI, "LeftWind");
  RightWind_ = Find<TGUIItem>(GUI, "RightWind");
  GameMessages_ = Find<TMessagesList>(GUI, "GameMessages");
  Flash_ = Find<TGUIItem>(GUI, "Flash");
  AimButtons_ = Find<TGUIItem>(GUI, "AimButtons");
  AimMarker_ = Find<TGUIItem>(GUI, "AimMarker");
  const char* aimControls[] = {"PowerUpBut", "PowerDownBut", "AngleIncBut", "AngleDecBut"};
  // The names follow the order of TAimControl, so the turning controls map to the angle buttons.
  for (size_t i = 0; i < AimControlButtons_.size(); ++i) AimControlButtons_[i] = Find<TGUIItem>(GUI, aimControls[i]);
  // The color from the GUI data is kept because FadeFlash scales its alpha and ShowFlash restores
  // it.
  if (Flash_) FlashColor_ = Flash_->Color;
  const char* cameraButtons[] = {"CameraLeftBut", "CameraRightBut", "CameraUpBut", "CameraDownBut"};
  for (size_t i = 0; i < CameraButtons_.size(); ++i) CameraButtons_[i] = Find<TGUIItem>(GUI, cameraButtons[i]);
  if (auto* names = Find<TTextGUIItem>(GUI, "WeaponNames")) SplitString(names->Text, kVariantSeparator, WeaponNames_, true);

  // The clones are added beside the first slider, under its parent; without a parent no health
  // slider is kept at all.
  if (TSlider* first = Find<TSlider>(GUI, "HPSlider"); first && first->Parent) {
    HealthSliders_[0] = first;
    for (size_t i = 1; i < HealthSliders_.size(); ++i)
      HealthSliders_[i] = dynamic_cast<TSlider*>(first->Parent->AddChild(first->Clone()));
  }
  if (auto* first = Find<TZoomingMessage>(GUI, "Hints")) {
    Hints_.push_back(first);
    while (Hints_.size() < size_t(kHints))
      if (auto* copy = dynamic_cast<TZoomingMessage*>(GUI.AddChild(first->Clone()))) Hints_.push_back(copy);
  }
  // The pointer is looked up in the 3D world, not in the GUI.
  if (TWorld* world = App_.World.get()) Pointer_ = dynamic_cast<TPointer*>(world->FindItem("Pointer", true));
  if (App_.InPreview())
    for (TLabel* label : {WindLabel_, PlayerLabel_, ScoreLabel_}) ShowOrHide(label, false);
}

TGameWorld* TGameHud::World() const { return GameWorldOf(App_.World.get()); }

TRenderer* TGameHud::Renderer() const { return App_.World ? App_.World->Renderer : nullptr; }

TTank* TGameHud::CurrentTank() const {
  TGameWorld* world = World();
  return world ? world->CurrentTank : nullptr;
}

// Empty when no player owns the tank.
std::string_view TGameHud::PlayerName(const TTank& Tank) const {
  for (const TPlayer& player : Players_)
    if (player.Tank == &Tank) return player.Name;
  return {};
}

void TGameHud::OnLevelStart() {
  if (GameMessages_) {
    GameMessages_->ClearItems();
    GameMessages_->Hide();
  }
  for (TZoomingMessage* hint : Hints_) ShowOrHide(hint, false);
  for (TSlider* slider : HealthSliders_) ShowOrHide(slider, false);
  ShowOrHide(Flash_, false);
  FlashTicksLeft_ = 0;
  HidePointer();
}

void TGameHud::Tick() {
  MoveHints();
  FadeFlash();
  // The log is only shown here; OnLevelStart is what hides it again.
  for (uint32_t state : kResultStates)
    if (App_.GUIState == state) ShowOrHide(GameMessages_, true);
  TTank* tank = CurrentTank();
  // Hints and the flash keep moving without a current tank; the labels, pointer and wind wait for
  // one.
  if (!tank) return;
  UpdateLabels(*tank);
  UpdatePointer();
  UpdateWind();
}

void TGameHud::UpdateLabels(TTank& Tank) {
  TGameWorld* world = World();
  // A negative WeaponIndex means no weapon, and the icon and weapon name are then cleared.
  TACAmmo* ammo = Tank.WeaponIndex >= 0 ? Tank.CurrentAmmo : nullptr;
  if (PowerSlider_) {
    PowerSlider_->SetMaxValue(ammo ? ammo->MaxPower : 0);
    // The slider counts power above MinPower, capped at the ammunition's MaxPower: Power 700,
    // MinPower 100 and MaxPower 500 give 500.
    PowerSlider_->SetValue(std::min(PowerSlider_->MaxValue, Tank.Power - Tank.MinPower));
  }
  if (ammo) {
    // With no world or no global index, the name falls back to the ammunition's own.
    const int32_t global = world ? world->GlobalAmmoIndex(Tank.WeaponIndex, Tank.AmmoIndex) : -1;
    // Without a name in the data the ammunition's own name is shown.
    SetText(WeaponLabel_, global >= 0 && size_t(global) < WeaponNames_.size() ? std::string_view(WeaponNames_[size_t(global)])
                                                                             : std::string_view(ammo->Name));
    if (WeaponIcon_) {
      WeaponIcon_->SetFrame(ammo->UVFrame);
      ShowOrHide(WeaponIcon_, true);
    }
  } else {
    SetText(WeaponLabel_, {});
    ShowOrHide(WeaponIcon_, false);
  }
  SetNumber(ShellsLabel_, Tank.AmmoLeft);
  SetNumber(PowerLabel_, Tank.Power);
  // A person sees the angle the shot will take; the barrel may still be turning to it.
  const bool aiming = Tank.Controller == tank_controller::Human && !Tank.Fired;
  const float angle = aiming ? Tank.AimAngle : Tank.CurrentAngle;
  // Radians to degrees, rounded half up: 1.0 rad is 57.3 + 0.5, giving 57.
  SetNumber(AngleLabel_, int64_t(std::trunc(double(angle) * 180 / std::numbers::pi + 0.5)));
  SetNumber(ScoreLabel_, Tank.Score);
  if (PlayerLabel_) PlayerLabel_->SetPlainText(PlayerName(Tank));
}

void TGameHud::UpdateWind() {
  TGameWorld* world = World();
  TRenderer* renderer = Renderer();
  if (!world) return;
  const float yaw = renderer ? renderer->View.Camera.Yaw : 0;
  // The wind's side on the screen depends on the camera's yaw: at yaw π a positive wind gives cos
  // π · wind < 0, so the left arrow shows.
  const bool right = std::cos(yaw) * world->Wind >= 0;
  TGUIItem* shown = right ? RightWind_ : LeftWind_;
  ShowOrHide(right ? LeftWind_ : RightWind_, false);
  const float strength = std::fabs(world->Wind) * kWindScale;
  if (shown) {
    shown->SetSize(strength * kArrowScale + kArrowBase, shown->Height);
    ShowOrHide(shown, true);
  }
  // The label shows the same scaled strength as the arrow, rounded.
  SetNumber(WindLabel_, int64_t(std::trunc(strength + 0.5f)));
}

void TGameHud::FadeFlash() {
  if (!Flash_ || FlashTicksLeft_ <= 0) return;
  // On the last tick the item is hidden and its full color restored, so it keeps the data's color
  // while hidden.
  if (--FlashTicksLeft_ == 0) {
    Flash_->Hide();
    Flash_->SetColor(FlashColor_);
    return;
  }
  // The top byte is scaled by the ticks left: 255 with 6 of 12 left gives 127; the other three
  // bytes are kept.
  const uint32_t alpha = (FlashColor_ >> 24) * uint32_t(FlashTicksLeft_) / uint32_t(kFlashTicks);
  Flash_->SetColor((FlashColor_ & 0xFFFFFF) | (alpha << 24));
}

void TGameHud::ShowFlash() {
  if (!Flash_) return;
  // A new flash starts at full color even if one is still fading.
  Flash_->SetColor(FlashColor_);
  FlashTicksLeft_ = kFlashTicks;
  Flash_->Show();
}

void TGameHud::ShowCameraButtons(bool Shown) {
  for (TGUIItem* button : CameraButtons_) ShowOrHide(button, Shown);
}

void TGameHud::AddGameMessage(std::string_view Template, std::span<const std::string> Names) {
  if (!GameMessages_) return;
  TStringArray names;
  // Each name goes through PlainTextMarkup before FillTemplate puts it into the template.
  for (const std::string& name : Names) names.push_back(PlainTextMarkup(name));
  GameMessages_->AddItem(FillTemplate(Template, names));
}
