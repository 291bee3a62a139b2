// Silencing OpenAL Soft's log and ALSA's error messages.
#include "platform/openal/quiet_sound_libraries.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace {

// Without a sound card every device ALSA's configuration names fails with a
// message; the program reports the missing sound itself.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  snd_lib_error_set_handler(IgnoreAlsaError);
}
