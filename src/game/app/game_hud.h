// TGameHud, the in-game display over the 3D view: the top bar's labels, the
// weapon icon and power slider, the wind arrows, a health slider floating over
// every tank, floating point-hints, the game's message log, the flash of a
// strong explosion, the aiming pointer and the on-screen aiming buttons. Every
// item is found by name in the GUI data and may be missing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basics/lists.h"
#include "game/app/held_pace.h"
#include "math/vector.h"

class TGUI;
class TGUIItem;
class TGUIVeskApp;
class TGameWorld;
class TLabel;
class TMessagesList;
class TPanel;
class TPointer;
class TRenderer;
class TSlider;
class TTank;
class TZoomingMessage;
struct TPlayer;

class TGameHud {
 public:
  static constexpr int32_t kHealthSliders = 8;
  static constexpr int32_t kHints = 32;
  static constexpr float kSliderLift = 2000;  // sliders float this high above a tank
  static constexpr int32_t kFlashTicks = 12;  // the flash fades out over these
  // Held aiming controls: a unit of power or a degree at the press, then faster.
  static constexpr THeldPace kPowerPace{300, 30, 150, 600};
  static constexpr THeldPace kAnglePace{300, 8, 30, 60};

  // Finds the HUD items under GUI, makes the seven copies of "HPSlider" (beside
  // it) and the 31 copies of "Hints" (in the GUI), reads "WeaponNames" and
  // finds the world's "Pointer". Players must outlive the HUD.
  TGameHud(TGUIVeskApp& App, TGUI& GUI, std::span<const TPlayer> Players);

  // A new level: "GameMessages" emptied and hidden; hints, sliders, flash and pointer hidden.
  void OnLevelStart();
  // Once per world tick: hints move up or hide, the flash fades, the message
  // log shows on the result screens, and with a current tank the labels, icon,
  // power slider, wind arrows and pointer follow it.
  void Tick();
  // Once per frame: the eight health sliders over the tanks and the aim marker.
  void Frame();
  // A floating text at a world position (with the "Hints" option only); dropped
  // when all hint items are in use or the position is behind the camera.
  void ShowHint(std::string_view Text, const TVector3& Position);
  // The template filled with the names, as a new line of "GameMessages".
  void AddGameMessage(std::string_view Template, std::span<const std::string> Names);
  // The "Flash" item, on a strong explosion.
  void ShowFlash();
  // The camera buttons shown when the camera button speed is not 0.
  void ShowCameraButtons(bool Shown);
  // The aiming controls, as keys or on-screen buttons.
  enum TAimControl { PowerUp, PowerDown, TurnLeft, TurnRight, AimControls };
  // Aims the current tank at the point of the game's plane Z = 0 under the mouse
  // position: the barrel turns to that side and the power is set so that, without
  // wind, the shell comes down there; a marker shows the point. Nothing when there
  // is no current tank or the point is not in front of the camera.
  void AimByClick(int32_t X, int32_t Y);
  // Once per frame: a human player's power and barrel move by the aiming keys
  // held (Keys, by TAimControl) and the aiming buttons held down, at the pace of
  // a held key: one step (a unit of power, a degree) at the press, faster the
  // longer it is held. Turning left and right is as seen on the screen.
  void SteerHeld(uint32_t Now, const std::array<bool, AimControls>& Keys);
  // A click on an on-screen aiming button or "CameraCenterBut"; false for other items.
  bool OnClick(const TGUIItem& Item);
  // The pointer's scale, swing and place at the current tank's muzzle.
  void UpdatePointer();
  // Turn start: the pointer and the aiming buttons hidden (computer players),
  // or shown, with a fresh swing and the new tank's barrel angle remembered (a
  // human player).
  void HidePointer();
  void ShowPointerFor(TTank& Tank);

  // Hint items shown now.
  int32_t HintCount() const;
  TSlider* HealthSlider(int32_t I) const { return HealthSliders_[size_t(I)]; }
  const TStringArray& WeaponNames() const { return WeaponNames_; }

 private:
  TGameWorld* World() const;
  TRenderer* Renderer() const;
  TTank* CurrentTank() const;
  std::string_view PlayerName(const TTank& Tank) const;
  void MoveHints();
  void FadeFlash();
  void UpdateLabels(TTank& Tank);
  void UpdateWind();
  void PlaceSlider(TSlider& Slider, const TTank& Tank, float ViewportWidth);
  // A click's aim and power for Tank, as AimByClick sets them.
  void AimAt(TTank& Tank, const TVector3& Point);
  // The current tank when a person may aim it now; null otherwise.
  TTank* AimableTank() const;
  void StepAim(TTank& Tank, TAimControl Control, int32_t Steps);
  // The aim marker over its point, or hidden when there is none to show.
  void PlaceAimMarker();

  TGUIVeskApp& App_;
  std::span<const TPlayer> Players_;
  std::array<TSlider*, kHealthSliders> HealthSliders_{};
  std::vector<TZoomingMessage*> Hints_;
  TLabel* PlayerLabel_ = nullptr;
  TLabel* ScoreLabel_ = nullptr;
  TLabel* WeaponLabel_ = nullptr;
  TLabel* ShellsLabel_ = nullptr;
  TLabel* AngleLabel_ = nullptr;
  TLabel* PowerLabel_ = nullptr;
  TLabel* WindLabel_ = nullptr;
  TPanel* WeaponIcon_ = nullptr;
  TSlider* PowerSlider_ = nullptr;
  TGUIItem* LeftWind_ = nullptr;
  TGUIItem* RightWind_ = nullptr;
  TMessagesList* GameMessages_ = nullptr;
  TGUIItem* Flash_ = nullptr;
  uint32_t FlashColor_ = 0;
  int32_t FlashTicksLeft_ = 0;
  std::array<TGUIItem*, 4> CameraButtons_{};
  TPointer* Pointer_ = nullptr;
  TGUIItem* AimButtons_ = nullptr;  // shown with the pointer
  std::array<TGUIItem*, AimControls> AimControlButtons_{};
  std::array<THeldControl, AimControls> HeldControls_{THeldControl(kPowerPace), THeldControl(kPowerPace),
                                                      THeldControl(kAnglePace), THeldControl(kAnglePace)};
  TGUIItem* AimMarker_ = nullptr;
  std::optional<TVector3> AimMark_;  // the point of the last click, while the aim is still its
  float PointerAngle_;
  TStringArray WeaponNames_;
};
