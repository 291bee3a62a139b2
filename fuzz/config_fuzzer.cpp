// Settings file reader: loads the input over the game's registered settings,
// saves the store, and checks that the saved file reads back to the same options.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/config.h"
#include "game/app/game_settings.h"

namespace {

TConfig GameSettings() {
  TConfig config;
  TEngineSettings engine;
  TGameSettings game;
  engine.RegisterData(config);
  RegisterGameApplicationSettings(config, engine, game);
  return config;
}

// A folder of this process for the files, removed at exit.
struct TScratch {
  TScratch()
      : Folder(std::filesystem::temp_directory_path() /
               ("config_fuzzer." + std::to_string(getpid()))) {
    std::filesystem::create_directories(Folder);
  }
  ~TScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  std::filesystem::path Folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TScratch scratch;
  const std::string input = (scratch.Folder / "input.ini").string();
  const std::string saved = (scratch.Folder / "saved.ini").string();
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TConfig config = GameSettings();
  config.Load(input);
  if (!config.Save(saved)) std::abort();
  TConfig again = GameSettings();
  if (!again.Load(saved) || again.Count() != config.Count()) std::abort();
  for (int32_t i = 0; i < config.Count(); ++i) {
    const TOption& a = config.Options()[i];
    const TOption& b = again.Options()[i];
    if (a.Name != b.Name || a.Value != b.Value || a.Index != b.Index || a.Number != b.Number) std::abort();
  }
  return 0;
}
