// The game's own settings, declared as one table of typed handles: the player
// slots, fast computer turns, the camera and its buttons' speed, and the links; and the
// whole list of the game application in the order of the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/default_settings.h"
#include "engine/app/setting.h"

class TConfig;

// The kinds of a player slot, by index: "Off", "", "Human", "Easy", "Medium", "Hard".
extern const std::vector<std::string> kPlayerKindNames;
// The choice of "FastAI" that plays computer turns fast: "Yes" of "No", "Yes".
inline constexpr int32_t kFastAIYes = 1;
// The cameras "Camera" chooses between, by index: "Director", "Classic".
extern const std::vector<std::string> kCameraNames;
inline constexpr int32_t kClassicCamera = 1;

// The setting (and its widget) of a player slot, slot 1 .. 8: "Player01" + suffix.
std::string PlayerSettingName(int slot, const char* suffix);
// "CameraControlSpeed": the leading whole number of the text, kept within 0 .. 1000.
int32_t ReadCameraSpeedSetting(std::string_view text);

struct TGameSettings {
  TGameSettings();

  std::vector<TTextSetting> PlayerNames;    // "Player01Name" .. "Player08Name", slot 1 first
  std::vector<TChoiceSetting> PlayerKinds;  // "Player01AI" .. "Player08AI", of kPlayerKindNames
  // "On" is none of the choices: the index stays -1 until the file says Yes or No.
  TChoiceSetting FastAI{"FastAI", "On", kNoYesNames};
  TNumberSetting CameraControlSpeed{"CameraControlSpeed", "10", ReadCameraSpeedSetting};
  TChoiceSetting Camera{"Camera", "Director", kCameraNames};
  // Where Space and the menu's links lead: nowhere until the settings file says.
  TTextSetting Forum{"Forum", ""}, Home{"Home", ""}, Support{"Support", ""};

  // The player names and kinds, "FastAI", "CameraControlSpeed", "Camera".
  void RegisterPlayers(TConfig& config);
  // "Forum", "Home", "Support".
  void RegisterLinks(TConfig& config);
  // The link of that name (letter case aside); null for none.
  const TTextSetting* Link(std::string_view name) const;
};

// The engine's settings with the game's players instead of the engine's, in
// the game application's order after "Data"; the links are the game
// application's own.
void RegisterGameApplicationSettings(TConfig& config, TEngineSettings& engine, TGameSettings& game);
