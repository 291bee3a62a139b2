// Opening OpenAL Soft devices: the default output, or the loopback renderer.
#include "platform/openal/openal_sound_system.h"

#include "basics/assertion.h"
#include "platform/openal/openal_context.h"
#include "platform/openal/openal_sound_device.h"
#include "platform/openal/quiet_sound_libraries.h"

// This runs once per system object, before any device is opened through it.
TOpenALSoundSystem::TOpenALSoundSystem() { QuietSoundLibraries(); }

TSoundResult TOpenALSoundSystem::OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) {
  // A null name opens the default output device.
  ALCdevice* output = alcOpenDevice(nullptr);
  if (output == nullptr) return TSoundResult::NoDevice;
  // The limiter keeps sounds that coincide from clipping the output.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  ALCcontext* context = alcCreateContext(output, attributes);
  if (context == nullptr) {
    // Closing the device here keeps a failed context creation from leaking the opened output.
    alcCloseDevice(output);
    return TSoundResult::NoDevice;
  }
  device = std::make_unique<TOpenALSoundDevice>(
      std::make_shared<TOpenALContext>(output, context, nullptr));
  return TSoundResult::Ok;
}

TOpenALLoopbackSoundSystem::TOpenALLoopbackSoundSystem(int32_t sampleRate) : Rate(sampleRate) {}

TOpenALLoopbackSoundSystem::~TOpenALLoopbackSoundSystem() = default;

TSoundResult TOpenALLoopbackSoundSystem::OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) {
  // The loopback extension is global, so it is queried with no device; all three entry points must
  // resolve before anything is opened.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return TSoundResult::Unsupported;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (openLoopback == nullptr || formatSupported == nullptr || render == nullptr)
    return TSoundResult::Unsupported;

  ALCdevice* loopback = openLoopback(nullptr);
  if (loopback == nullptr) return TSoundResult::NoDevice;
  // Stereo float output at Rate must be supported before a context is created; otherwise the
  // result is BadFormat and the device is closed.
  if (!formatSupported(loopback, Rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(loopback);
    return TSoundResult::BadFormat;
  }
  // Plain speaker panning and no limiter, so levels come out as set.
  const ALCint attributes[] = {
      ALC_FREQUENCY, Rate,
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
      ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
      ALC_HRTF_SOFT, ALC_FALSE,
      ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
      0};
  ALCcontext* context = alcCreateContext(loopback, attributes);
  if (context == nullptr) {
    alcCloseDevice(loopback);
    return TSoundResult::NoDevice;
  }
  // Last holds only the newest loopback context. Opening again replaces it, while earlier devices
  // keep their own shared contexts, which RenderSamples no longer reaches.
  Last = std::make_shared<TOpenALContext>(loopback, context, render);
  device = std::make_unique<TOpenALSoundDevice>(Last);
  return TSoundResult::Ok;
}

std::vector<float> TOpenALLoopbackSoundSystem::RenderSamples(int32_t frames) {
  RC_ASSERT(Last != nullptr, "TOpenALLoopbackSoundSystem.RenderSamples: no device opened");
  RC_ASSERT(frames >= 0, "TOpenALLoopbackSoundSystem.RenderSamples: negative frame count");
  // Output is two interleaved floats per stereo frame; for example, 512 frames fill 1024 floats.
  std::vector<float> samples(2 * static_cast<size_t>(frames));
  Last->RenderSamples(samples.data(), frames);
  return samples;
}
