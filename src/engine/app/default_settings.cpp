// The engine application's settings.
#include "engine/app/default_settings.h"

#include <algorithm>

#include "engine/app/config.h"
#include "engine/app/run_options.h"

// The positions of these names are the option Index values the settings use: VideoMode's first
// value 4 picks "1024x768", while its default "Windowed" is position 0.
const std::vector<std::string> kVideoModeNames = {"Windowed", "320x240",  "640x480",
                                                  "800x600",  "1024x768", "1280x1024"};
const std::vector<std::string> kColorDepthNames = {"16 bit", "32 bit"};
const std::vector<std::string> kSpecularNames = {"None", "Fast", "Quality"};
const std::vector<std::string> kDetailNames = {"Low", "High"};
const std::vector<std::string> kNoYesNames = {"No", "Yes"};

// A negative result marks text that ParseFrameRate rejected; the default text "60" is then parsed
// instead, so "abc" gives the same number as "60".
int32_t ReadMaxFpsSetting(std::string_view text) {
  const int32_t rate = ParseFrameRate(std::string(text));
  return rate >= 0 ? rate : ParseFrameRate(kDefaultMaxFps);
}

// WholeNumberOr gives 100 for text that is no whole number, and the clamp keeps "150" at 100 and
// "-5" at 0.
int32_t ReadSoundVolumeSetting(std::string_view text) { return std::clamp(WholeNumberOr(text, 100), 0, 100); }

void TEngineSettings::RegisterData(TConfig& config) { Data.Register(config); }

void TEngineSettings::RegisterFirstStart(TConfig& config) { FirstStart.Register(config); }

// The handles are listed in the order their options should follow in the settings file.
void TEngineSettings::RegisterPlayers(TConfig& config) {
  RegisterSettings(config, {&PlayerNameEdit, &MouseSensitivity, &MouseCameraControl});
}

void TEngineSettings::RegisterVideo(TConfig& config) {
  RegisterSettings(config, {&VideoMode, &ColorDepth, &ZBufferDepth, &Detail, &Specular, &MaxFps});
}

void TEngineSettings::RegisterSound(TConfig& config) { RegisterSettings(config, {&SoundVolume, &MusicVolume}); }
