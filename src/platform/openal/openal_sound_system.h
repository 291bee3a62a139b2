// OpenAL Soft as the sound system: the default output device for the program,
// and a loopback device that renders on request, for tests without a sound card.
#pragma once

#include <memory>
#include <vector>

#include "platform/sound_device.h"

class TOpenALContext;

class TOpenALSoundSystem final : public TSoundSystem {
 public:
  // Quiets the libraries' own messages (QuietSoundLibraries): make it before the
  // process's first OpenAL call.
  TOpenALSoundSystem();
  // NoDevice when there is no sound card or no sound server.
  TSoundResult OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) override;
};

// Each device it opens mixes only when RenderSamples asks, into stereo floats.
class TOpenALLoopbackSoundSystem final : public TSoundSystem {
 public:
  explicit TOpenALLoopbackSoundSystem(int32_t sampleRate = 44100);
  ~TOpenALLoopbackSoundSystem() override;

  // Unsupported when the library lacks ALC_SOFT_loopback.
  TSoundResult OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) override;

  int32_t SampleRate() const { return Rate; }
  // The next frames of the last device opened, interleaved left, right.
  std::vector<float> RenderSamples(int32_t frames);

 private:
  int32_t Rate;
  std::shared_ptr<TOpenALContext> Last;  // keeps rendering possible after the device is closed
};
