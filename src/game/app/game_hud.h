// TGameHud, the in-game display over the 3D view: the top bar's labels, the
// weapon icon and power slider, the wind arrows, a health slider floating over
// every tank, floating point-hints, the game's message log, the flash of a
// strong explosion, the aiming pointer and the on-screen aiming buttons. Every
// item is found by name in the GUI data and may be missing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basics/lists.h"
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
  // Once per frame: the eight health sliders over the tanks.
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
  // Aims the current tank at the ground point under the mouse position (the
  // game's plane Z = 0); nothing when there is no current tank.
  void AimByClick(int32_t X, int32_t Y);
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

  TGUIVeskApp& App_;
  std::span<const TPlayer> Players_;
  std::array<TSlider*, kHealthSliders> HealthSliders_{};
  std::vector<TZoomingMessage*> Hints_;
  TLabel* PlayerLabel_ = nullptr;
  TLabel* ScoreLabel_ = nullptr;
  TLabel* WeaponLabel_ = nullptr;
  TLabel* ShellsLabel_ = nullptr;
  TLabel* AngleLabel_ = nullptr;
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
  float PointerAngle_;
  TStringArray WeaponNames_;
};
