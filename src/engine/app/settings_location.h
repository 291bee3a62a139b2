// Where the settings file lives: beside the data in the installation folder when
// this user may write there, else in the user's configuration folder.
#pragma once

#include <string>

class TWindowSystem;

// name + ".ini" in the current directory when that is the installation folder and
// writable; otherwise $XDG_CONFIG_HOME/<name>/<name>.ini, with ~/.config standing in
// for an unset or relative XDG_CONFIG_HOME.
std::string SettingsFileName(const std::string& name, bool inInstallationFolder,
                             TWindowSystem& system);
