// The settings of the engine application, registered group by group before
// the settings file is read; the registration order is the order of the file.
#pragma once

#include <string>
#include <vector>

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

// "FirstStart".
void RegisterFirstStartSettings(TConfig& config);
// The engine's own player settings, which a game may replace: "PlayerNameEdit",
// "MouseSensitivity", "MouseCameraControl".
void RegisterEnginePlayerSettings(TConfig& config);
// "VideoMode" (1024x768 selected), "ColorDepth" (16 bit selected), "ZBufferDepth", "Detail",
// "Specular", "MaxFPS" (the frame-rate limit, 0 for none).
void RegisterVideoSettings(TConfig& config);
// "SoundVolume", "MusicVolume".
void RegisterSoundSettings(TConfig& config);
