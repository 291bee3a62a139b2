// Registration of the engine application's settings.
#include "engine/app/default_settings.h"

#include "engine/app/config.h"

const std::vector<std::string> kVideoModeNames = {"Windowed", "320x240",  "640x480",
                                                  "800x600",  "1024x768", "1280x1024"};
const std::vector<std::string> kColorDepthNames = {"16 bit", "32 bit"};
const std::vector<std::string> kSpecularNames = {"None", "Fast", "Quality"};
const std::vector<std::string> kDetailNames = {"Low", "High"};
const std::vector<std::string> kNoYesNames = {"No", "Yes"};

void RegisterFirstStartSettings(TConfig& config) {
  config.AddChoiceOption("FirstStart", "Yes", kNoYesNames);
}

void RegisterEnginePlayerSettings(TConfig& config) {
  config.AddOption("PlayerNameEdit", "Player");
  config.AddOption("MouseSensitivity", "8");
  config.AddChoiceOption("MouseCameraControl", "No", kNoYesNames);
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
