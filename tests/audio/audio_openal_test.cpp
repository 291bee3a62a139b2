// Real output: sounds played through the audio manager on OpenAL Soft's
// loopback device come out at the level their volume and the master volume give.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/audio/dx8_audio_manager.h"
#include "engine/audio/sound_volume.h"
#include "platform/openal/openal_sound_system.h"
#include "wave_database.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr double kTone = 441;  // 10 cycles in the 1000-frame wave
constexpr double kAmplitude = 0.5;

std::vector<uint8_t> SinePcm16(int32_t frames, int32_t cycles) {
  std::vector<uint8_t> pcm;
  for (int32_t i = 0; i < frames; ++i) {
    const auto word = uint16_t(int16_t(
        std::lround(32767 * kAmplitude * std::sin(2 * std::numbers::pi * cycles * i / frames))));
    pcm.push_back(uint8_t(word));
    pcm.push_back(uint8_t(word >> 8));
  }
  return pcm;
}

// Amplitude of the tone in the left channel of interleaved stereo.
double ToneAmplitude(const std::vector<float>& stereo, double hz) {
  const size_t frames = stereo.size() / 2;
  std::complex<double> sum;
  for (size_t i = 0; i < frames; ++i)
    sum += double(stereo[2 * i]) * std::polar(1.0, -2 * std::numbers::pi * hz * double(i) / kRate);
  return 2 * std::abs(sum) / double(frames);
}

TEST(AudioManagerOutput, PlayedSoundRendersAtTheLevelItsVolumeGives) {
  TOpenALLoopbackSoundSystem system(kRate);
  TWaveDatabase waves;
  waves.AddWave("Hum", MakeAudioFormat(kRate, 16, 1), SinePcm16(1000, 10));
  TDX8AudioManager manager(&system, &waves.Resources, [] { return 1000u; });
  if (!manager.Ready) GTEST_SKIP() << "OpenAL Soft here cannot open a loopback device";

  manager.AddSound(manager.CreateSound("Hum", "Hum"));
  TSound* hum = manager.FindSound("Hum");
  ASSERT_NE(hum, nullptr);
  hum->Looping = 1;
  manager.ApplySoundVolume(50, false);
  ASSERT_TRUE(manager.PlaySound(hum, true));
  system.RenderSamples(kRate / 20);  // past any start-up gain ramp
  const double level = ToneAmplitude(system.RenderSamples(kRate / 5), kTone) / kAmplitude;
  const double expected = std::pow(10.0, VolumeToAttenuation(128) / 2000.0);  // -5.12 dB
  EXPECT_NEAR(level, expected, 0.01);

  hum->Stop();
  system.RenderSamples(kRate / 20);
  EXPECT_LT(ToneAmplitude(system.RenderSamples(kRate / 5), kTone), 1e-4);
}

}  // namespace
