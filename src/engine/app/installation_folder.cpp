// The installation-folder lookup.
#include "engine/app/installation_folder.h"

#include <filesystem>

#include "platform/window_system.h"

#ifndef RC_INSTALLED_DATA_FOLDER
#define RC_INSTALLED_DATA_FOLDER "/usr/local/share/rcssaver"
#endif

// The first source that applies wins: a non-empty data option, then a non-empty RCSSAVER_HOME,
// then a "data" directory beside the program, then the built-in folder; only the beside folder is
// checked, and any error there counts as absent.
std::string FindInstallationFolder(const std::string& dataOption, TWindowSystem& system) {
  if (!dataOption.empty()) return dataOption;
  std::string home = system.GetEnvironment("RCSSAVER_HOME");
  if (!home.empty()) return home;
  std::filesystem::path beside = std::filesystem::path(system.ProgramFolder()) / "data";
  std::error_code ignored;
  if (std::filesystem::is_directory(beside, ignored)) return beside.string();
  return RC_INSTALLED_DATA_FOLDER;
}
