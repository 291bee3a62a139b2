// Registration of the game application's settings.
#include "engine/app/default_settings.h"

#include "engine/app/config.h"

const std::vector<std::string> kVideoModeNames = {"Windowed", "320x240",  "640x480",
                                                  "800x600",  "1024x768", "1280x1024"};
const std::vector<std::string> kColorDepthNames = {"16 bit", "32 bit"};
const std::vector<std::string> kSpecularNames = {"None", "Fast", "Quality"};
const std::vector<std::string> kDetailNames = {"Low", "High"};
const std::vector<std::string> kPlayerKindNames = {"Off", "", "Human", "Easy", "Medium", "Hard"};

namespace {

constexpr int kPlayerSlots = 8;
const std::vector<std::string> kNoYes = {"No", "Yes"};

}  // namespace

std::string PlayerSettingName(int slot, const char* suffix) { return "Player0" + std::to_string(slot) + suffix; }

void RegisterFirstStartSettings(TConfig& config) {
  config.AddChoiceOption("FirstStart", "Yes", kNoYes);
}

void RegisterGamePlayerSettings(TConfig& config) {
  for (int slot = 1; slot <= kPlayerSlots; ++slot)
    config.AddOption(PlayerSettingName(slot, "Name"), "Player " + std::to_string(slot));
  for (int slot = 1; slot <= kPlayerSlots; ++slot)
    config.AddChoiceOption(PlayerSettingName(slot, "AI"), "Human", kPlayerKindNames);
  // "On" is none of the choices: the index stays -1 until the file says Yes or No.
  config.AddChoiceOption("FastAI", "On", kNoYes);
  config.AddOption("CameraControlSpeed", "10");
}

void RegisterEnginePlayerSettings(TConfig& config) {
  config.AddOption("PlayerNameEdit", "Player");
  config.AddOption("MouseSensitivity", "8");
  config.AddChoiceOption("MouseCameraControl", "No", kNoYes);
}

void RegisterVideoSettings(TConfig& config) {
  // Registered with one default and given another first value: SetIndex falls back to
  // the default, a first start uses the value.
  config.AddChoiceOption("VideoMode", "Windowed", kVideoModeNames);
  config.SetIndex("VideoMode", 4);
  config.AddChoiceOption("ColorDepth", "32 bit", kColorDepthNames);
  config.SetIndex("ColorDepth", 0);
  config.AddChoiceOption("ZBufferDepth", "16 bit", kColorDepthNames);
  config.AddChoiceOption("Detail", "High", kDetailNames);
  config.AddChoiceOption("Specular", "Quality", kSpecularNames);
  config.AddOption("MaxFPS", kDefaultMaxFps);
}

void RegisterSoundSettings(TConfig& config) {
  config.AddOption("SoundVolume", "100");
  config.AddOption("MusicVolume", "50");
}

void RegisterGameApplicationSettings(TConfig& config) {
  RegisterFirstStartSettings(config);
  RegisterGamePlayerSettings(config);
  RegisterVideoSettings(config);
  RegisterSoundSettings(config);
}
