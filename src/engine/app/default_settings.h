// The settings of the game application, registered group by group before the
// settings file is read; the registration order is the order of the file.
#pragma once

#include <string>
#include <vector>

class TConfig;

// The render modes the settings name, by index.
extern const std::vector<std::string> kVideoModeNames;   // "Windowed", "320x240", ...
extern const std::vector<std::string> kColorDepthNames;  // "16 bit", "32 bit"
extern const std::vector<std::string> kSpecularNames;    // "None", "Fast", "Quality"
extern const std::vector<std::string> kDetailNames;      // "Low", "High"
// The kinds of a player slot, by index: "Off", "", "Human", "Easy", "Medium", "Hard".
extern const std::vector<std::string> kPlayerKindNames;
// The frame-rate limit of a first start.
inline constexpr const char* kDefaultMaxFps = "60";

// The setting (and its widget) of a player slot, slot 1 .. 8: "Player01" + suffix.
std::string PlayerSettingName(int slot, const char* suffix);

// "FirstStart".
void RegisterFirstStartSettings(TConfig& config);
// "Player01Name" .. "Player08Name", "Player01AI" .. "Player08AI", "FastAI", "CameraControlSpeed".
void RegisterGamePlayerSettings(TConfig& config);
// The engine's own player settings, which the game replaces: "PlayerNameEdit",
// "MouseSensitivity", "MouseCameraControl".
void RegisterEnginePlayerSettings(TConfig& config);
// "VideoMode" (1024x768 selected), "ColorDepth" (16 bit selected), "ZBufferDepth", "Detail",
// "Specular", "MaxFPS" (the frame-rate limit, 0 for none).
void RegisterVideoSettings(TConfig& config);
// "SoundVolume", "MusicVolume".
void RegisterSoundSettings(TConfig& config);
// All of the above in the game application's order; "Data" comes before them.
void RegisterGameApplicationSettings(TConfig& config);
