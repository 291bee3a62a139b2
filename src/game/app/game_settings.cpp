// Registration of the game's settings.
#include "game/app/game_settings.h"

#include "engine/app/config.h"
#include "engine/app/default_settings.h"
#include "game/levels/player.h"

const std::vector<std::string> kPlayerKindNames = {"Off", "", "Human", "Easy", "Medium", "Hard"};

std::string PlayerSettingName(int slot, const char* suffix) { return "Player0" + std::to_string(slot) + suffix; }

void RegisterGamePlayerSettings(TConfig& config) {
  for (int slot = 1; slot <= kPlayerSlots; ++slot)
    config.AddOption(PlayerSettingName(slot, "Name"), "Player " + std::to_string(slot));
  for (int slot = 1; slot <= kPlayerSlots; ++slot)
    config.AddChoiceOption(PlayerSettingName(slot, "AI"), "Human", kPlayerKindNames);
  // "On" is none of the choices: the index stays -1 until the file says Yes or No.
  config.AddChoiceOption("FastAI", "On", kNoYesNames);
  config.AddOption("CameraControlSpeed", "10");
  config.AddChoiceOption("Camera", "Director", {"Director", "Classic"});
}

void RegisterGameApplicationSettings(TConfig& config) {
  RegisterFirstStartSettings(config);
  RegisterGamePlayerSettings(config);
  RegisterVideoSettings(config);
  RegisterSoundSettings(config);
}
