// The game's settings.
#include "game/app/game_settings.h"

#include <algorithm>
#include <cstdlib>

#include "basics/text.h"
#include "engine/app/config.h"
#include "game/levels/player.h"

const std::vector<std::string> kPlayerKindNames = {"Off", "", "Human", "Easy", "Medium", "Hard"};
const std::vector<std::string> kCameraNames = {"Director", "Classic"};

// Slot 3 with the suffix "AI" gives "Player03AI"; the constructor builds its names with the
// suffixes "Name" and "AI".
std::string PlayerSettingName(int slot, const char* suffix) { return "Player0" + std::to_string(slot) + suffix; }

int32_t ReadCameraSpeedSetting(std::string_view text) {
  // atoi takes only the leading whole number, so "25px" reads 25 and "abc" reads 0; then "5000"
  // becomes 1000 and "-3" becomes 0.
  return std::clamp(std::atoi(std::string(text).c_str()), 0, 1000);
}

TGameSettings::TGameSettings() {
  // Index i of both vectors is slot i + 1; each slot defaults to the name "Player <slot>" and the
  // kind "Human".
  for (int slot = 1; slot <= kPlayerSlots; ++slot) {
    PlayerNames.emplace_back(PlayerSettingName(slot, "Name"), "Player " + std::to_string(slot));
    PlayerKinds.emplace_back(PlayerSettingName(slot, "AI"), "Human", kPlayerKindNames);
  }
}

void TGameSettings::RegisterPlayers(TConfig& config) {
  for (TTextSetting& name : PlayerNames) name.Register(config);
  for (TChoiceSetting& kind : PlayerKinds) kind.Register(config);
  // Names first, then kinds, then the three single settings, which is the order they are
  // registered in.
  RegisterSettings(config, {&FastAI, &CameraControlSpeed, &Camera});
}

void TGameSettings::RegisterLinks(TConfig& config) { RegisterSettings(config, {&Forum, &Home, &Support}); }

const TTextSetting* TGameSettings::Link(std::string_view name) const {
  for (const TTextSetting* link : {&Forum, &Home, &Support})
    if (SameText(link->Name(), name)) return link;
  return nullptr;
}

void RegisterGameApplicationSettings(TConfig& config, TEngineSettings& engine, TGameSettings& game) {
  // First-start settings, then the game's players, then video and sound.
  engine.RegisterFirstStart(config);
  game.RegisterPlayers(config);
  engine.RegisterVideo(config);
  engine.RegisterSound(config);
}
