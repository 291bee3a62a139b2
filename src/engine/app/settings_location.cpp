// Choosing the settings file's folder.
#include "engine/app/settings_location.h"

#include <filesystem>

#include "platform/window_system.h"

std::string SettingsFileName(const std::string& name, bool inInstallationFolder,
                             TWindowSystem& system) {
  const std::string fileName = name + ".ini";
  if (inInstallationFolder && system.IsFolderWritable(".")) return fileName;
  std::filesystem::path folder = system.GetEnvironment("XDG_CONFIG_HOME");
  if (!folder.is_absolute()) {
    std::string home = system.GetEnvironment("HOME");
    if (home.empty()) return fileName;
    folder = std::filesystem::path(home) / ".config";
  }
  return (folder / name / fileName).string();
}
