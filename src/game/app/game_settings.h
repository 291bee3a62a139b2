// The game's own settings: the player slots, fast computer turns and the
// camera buttons' speed, and the whole list in the order of the file.
#pragma once

#include <string>
#include <vector>

class TConfig;

// The kinds of a player slot, by index: "Off", "", "Human", "Easy", "Medium", "Hard".
extern const std::vector<std::string> kPlayerKindNames;

// The setting (and its widget) of a player slot, slot 1 .. 8: "Player01" + suffix.
std::string PlayerSettingName(int slot, const char* suffix);

// "Player01Name" .. "Player08Name", "Player01AI" .. "Player08AI", "FastAI", "CameraControlSpeed",
// "Camera" ("Director" or "Classic").
void RegisterGamePlayerSettings(TConfig& config);
// The engine's settings with the game's players instead of the engine's, in
// the game application's order; "Data" comes before them.
void RegisterGameApplicationSettings(TConfig& config);
