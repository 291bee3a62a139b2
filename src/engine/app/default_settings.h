// The settings of the engine application, declared as one table of typed
// handles and registered group by group before the settings file is read; the
// registration order is the order of the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/setting.h"

class TConfig;

// The render modes the settings name, by index.
extern const std::vector<std::string> kVideoModeNames;   // "Windowed", "320x240", ...
extern const std::vector<std::string> kColorDepthNames;  // "16 bit", "32 bit"
extern const std::vector<std::string> kSpecularNames;    // "None", "Fast", "Quality"
extern const std::vector<std::string> kDetailNames;      // "Low", "High"
// "No", "Yes".
extern const std::vector<std::string> kNoYesNames;
// The frame-rate limit of a first start.
inline constexpr const char* kDefaultMaxFps = "60";

// "MaxFPS": the frame-rate limit, 0 for none; the default's for any text that is no frame rate.
int32_t ReadMaxFpsSetting(std::string_view text);
// "SoundVolume": a percentage kept within 0 .. 100; 100 for text that is no whole number.
int32_t ReadSoundVolumeSetting(std::string_view text);

struct TEngineSettings {
  TTextSetting Data{"Data", ""};
  TChoiceSetting FirstStart{"FirstStart", "Yes", kNoYesNames};
  // The engine's own player settings, which a game may replace.
  TTextSetting PlayerNameEdit{"PlayerNameEdit", "Player"};
  TTextSetting MouseSensitivity{"MouseSensitivity", "8"};
  TChoiceSetting MouseCameraControl{"MouseCameraControl", "No", kNoYesNames};
  // Registered with one default and given another first value: a choice out of
  // range falls back to the default, a first start uses the first value.
  TChoiceSetting VideoMode{"VideoMode", "Windowed", kVideoModeNames, 4};
  TChoiceSetting ColorDepth{"ColorDepth", "32 bit", kColorDepthNames, 0};
  TChoiceSetting ZBufferDepth{"ZBufferDepth", "16 bit", kColorDepthNames};
  TChoiceSetting Detail{"Detail", "High", kDetailNames};
  TChoiceSetting Specular{"Specular", "Quality", kSpecularNames};
  TNumberSetting MaxFps{"MaxFPS", kDefaultMaxFps, ReadMaxFpsSetting};
  TNumberSetting SoundVolume{"SoundVolume", "100", ReadSoundVolumeSetting};
  TTextSetting MusicVolume{"MusicVolume", "50"};

  // "Data", the one every application has.
  void RegisterData(TConfig& config);
  // "FirstStart".
  void RegisterFirstStart(TConfig& config);
  // "PlayerNameEdit", "MouseSensitivity", "MouseCameraControl".
  void RegisterPlayers(TConfig& config);
  // "VideoMode" (1024x768 chosen), "ColorDepth" (16 bit chosen), "ZBufferDepth", "Detail",
  // "Specular", "MaxFPS".
  void RegisterVideo(TConfig& config);
  // "SoundVolume", "MusicVolume".
  void RegisterSound(TConfig& config);
};
