// OpenAL sound buffers rendered through the loopback device: the mixed samples
// show the levels, balance and pitch each buffer was given, and how looping,
// stopping and replaying behave.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "platform/openal/openal_sound_system.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr TPcmFormat kMono16{1, 16, kRate};

// frames of a sine with a whole number of cycles, so a looping buffer joins
// seamlessly; mono takes the left amplitude.
std::vector<unsigned char> SinePcm(const TPcmFormat& format, int32_t frames, int32_t cycles,
                                   double left, double right = 0) {
  std::vector<unsigned char> pcm;
  for (int32_t i = 0; i < frames; ++i) {
    const double s = std::sin(2 * std::numbers::pi * cycles * i / frames);
    for (int32_t channel = 0; channel < format.Channels; ++channel) {
      const double v = s * (channel == 0 ? left : right);
      if (format.BitsPerSample == 8) {
        pcm.push_back(static_cast<unsigned char>(128 + std::lround(127 * v)));
      } else {
        const auto word = static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * v)));
        pcm.push_back(word & 0xFF);
        pcm.push_back(word >> 8);
      }
    }
  }
  return pcm;
}

// Amplitude of the hz component of one channel of interleaved stereo; exact for
// a sine with whole cycles in the span.
double ToneAmplitude(const std::vector<float>& stereo, int channel, double hz) {
  const size_t frames = stereo.size() / 2;
  std::complex<double> sum;
  for (size_t i = 0; i < frames; ++i)
    sum +=
        double(stereo[2 * i + channel]) * std::polar(1.0, -2 * std::numbers::pi * hz * i / kRate);
  return 2 * std::abs(sum) / frames;
}

double ChannelRms(const std::vector<float>& stereo, int channel) {
  double sum = 0;
  for (size_t i = channel; i < stereo.size(); i += 2) sum += double(stereo[i]) * stereo[i];
  return std::sqrt(sum / (stereo.size() / 2));
}

int32_t Frames(double seconds) { return static_cast<int32_t>(std::lround(seconds * kRate)); }

// About 0.1 dB, with room for the 4-digit expectations and the resampler.
double Tolerance(double expected) { return 0.002 + 0.01 * expected; }

class OpenALLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    const TSoundResult opened = System.OpenDefaultDevice(Device);
    if (opened == TSoundResult::Unsupported) {
      GTEST_SKIP() << "OpenAL Soft here lacks ALC_SOFT_loopback, so nothing can be rendered";
    }
    ASSERT_EQ(opened, TSoundResult::Ok);
  }

  std::unique_ptr<TSoundBuffer> MakeSound(const TPcmFormat& format,
                                          const std::vector<unsigned char>& pcm) {
    const auto size = static_cast<int32_t>(pcm.size());
    std::unique_ptr<TSoundBuffer> buffer;
    EXPECT_EQ(Device->CreateBuffer(format, size, buffer), TSoundResult::Ok);
    if (buffer) {
      EXPECT_EQ(buffer->Write(0, pcm.data(), size), TSoundResult::Ok);
    }
    return buffer;
  }

  std::vector<float> Render(double seconds) { return System.RenderSamples(Frames(seconds)); }

  TOpenALLoopbackSoundSystem System{kRate};
  std::unique_ptr<TSoundDevice> Device;
};

struct TLevelCase {
  int32_t Volume;
  int32_t Pan;
  double Left;  // channel levels relative to the data's
  double Right;
};

TEST_F(OpenALLoopback, MonoLevelsFollowVolumeAndPan) {
  const TLevelCase cases[] = {
      {0, 0, 1.0, 1.0},
      {-600, 0, 0.5012, 0.5012},
      {0, -600, 1.0, 0.5012},
      {0, 1200, 0.2512, 1.0},
      {-300, 2000, 0.0708, 0.7079},
      {-2000, -300, 0.1, 0.0708},
      {0, -10000, 1.0, 0.0},
      {0, 10000, 0.0, 1.0},
      {-10000, 0, 0.0, 0.0},
      {-1000, -4000, 0.3162, 0.0032},
  };
  const double amplitude = 0.5;
  const double hz = 440;  // 44 cycles in 4410 frames
  for (const TLevelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.Volume << ", pan " << c.Pan);
    auto sound = MakeSound(kMono16, SinePcm(kMono16, 4410, 44, amplitude));
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->SetVolume(c.Volume), TSoundResult::Ok);
    ASSERT_EQ(sound->SetPan(c.Pan), TSoundResult::Ok);
    ASSERT_EQ(sound->Play(true), TSoundResult::Ok);
    Render(0.05);  // past any start-up gain ramp
    const auto mix = Render(0.2);
    EXPECT_NEAR(ToneAmplitude(mix, 0, hz) / amplitude, c.Left, Tolerance(c.Left));
    EXPECT_NEAR(ToneAmplitude(mix, 1, hz) / amplitude, c.Right, Tolerance(c.Right));
  }
}

TEST_F(OpenALLoopback, StereoChannelsKeepTheirOwnLevels) {
  const TPcmFormat stereo{2, 16, kRate};
  auto sound = MakeSound(stereo, SinePcm(stereo, 4410, 44, 0.5, 0.25));
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->SetVolume(-600), TSoundResult::Ok);
  ASSERT_EQ(sound->Play(true), TSoundResult::Ok);
  Render(0.05);
  const auto mix = Render(0.2);
  EXPECT_NEAR(ToneAmplitude(mix, 0, 440), 0.5 * 0.5012, Tolerance(0.25));
  EXPECT_NEAR(ToneAmplitude(mix, 1, 440), 0.25 * 0.5012, Tolerance(0.125));
}

TEST_F(OpenALLoopback, TwoSoundsMixWithTheirOwnFrequencyPanAndVolume) {
  // A: 16-bit data at 22050 Hz, 500 Hz tone, played at 44100 Hz: 1000 Hz, left.
  const TPcmFormat formatA{1, 16, 22050};
  auto a = MakeSound(formatA, SinePcm(formatA, 2205, 50, 0.5));
  // B: 8-bit data at 44100 Hz, 300 Hz tone, played at 33075 Hz: 225 Hz, right, quieter.
  const TPcmFormat formatB{1, 8, kRate};
  auto b = MakeSound(formatB, SinePcm(formatB, 14700, 100, 0.8));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->SetFrequency(44100), TSoundResult::Ok);
  ASSERT_EQ(a->SetPan(-600), TSoundResult::Ok);
  ASSERT_EQ(b->SetFrequency(33075), TSoundResult::Ok);
  ASSERT_EQ(b->SetPan(1200), TSoundResult::Ok);
  ASSERT_EQ(b->SetVolume(-400), TSoundResult::Ok);
  ASSERT_EQ(a->Play(true), TSoundResult::Ok);
  ASSERT_EQ(b->Play(true), TSoundResult::Ok);
  Render(0.05);
  const auto mix = Render(0.2);                   // whole cycles of both tones
  const double bLevel = 0.8 * 127 / 128 * 0.631;  // 8-bit full scale is 128, volume -4 dB
  EXPECT_NEAR(ToneAmplitude(mix, 0, 1000), 0.5, Tolerance(0.5));
  EXPECT_NEAR(ToneAmplitude(mix, 1, 1000), 0.5 * 0.5012, Tolerance(0.25));
  EXPECT_NEAR(ToneAmplitude(mix, 0, 225), bLevel * 0.2512, Tolerance(bLevel * 0.2512));
  EXPECT_NEAR(ToneAmplitude(mix, 1, 225), bLevel, Tolerance(bLevel));
  // The data's own tones are absent: pitch moved them.
  EXPECT_LT(ToneAmplitude(mix, 0, 500), 0.01);
  EXPECT_LT(ToneAmplitude(mix, 1, 300), 0.01);
}

TEST_F(OpenALLoopback, OneShotStopsWhileLoopKeepsPlaying) {
  const auto pcm = SinePcm(kMono16, 4410, 44, 0.5);  // 0.1 s
  auto once = MakeSound(kMono16, pcm);
  auto loop = MakeSound(kMono16, pcm);
  ASSERT_NE(once, nullptr);
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(once->SetPan(kSoundPanLeft), TSoundResult::Ok);
  ASSERT_EQ(loop->SetPan(kSoundPanRight), TSoundResult::Ok);
  ASSERT_EQ(once->Play(false), TSoundResult::Ok);
  ASSERT_EQ(loop->Play(true), TSoundResult::Ok);
  EXPECT_TRUE(once->IsPlaying());

  const auto start = Render(0.05);
  EXPECT_GT(ChannelRms(start, 0), 0.3);
  Render(0.2);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->PlayPosition(), 0);
  EXPECT_TRUE(loop->IsPlaying());
  const auto later = Render(0.1);
  EXPECT_LT(ChannelRms(later, 0), 1e-4);
  EXPECT_NEAR(ChannelRms(later, 1), 0.5 / std::sqrt(2.0), 0.01);

  // A finished one-shot plays again from the start.
  ASSERT_EQ(once->Play(false), TSoundResult::Ok);
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_GT(ChannelRms(Render(0.05), 0), 0.3);
}

TEST_F(OpenALLoopback, StopKeepsThePositionAndPlayResumes) {
  auto sound = MakeSound(kMono16, SinePcm(kMono16, 44100, 441, 0.5));  // 1 s, 88200 bytes
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->Play(false), TSoundResult::Ok);
  Render(0.25);
  const int32_t played = sound->PlayPosition();
  EXPECT_NEAR(played, 2 * Frames(0.25), 2 * 1024);  // mixing runs ahead by an update

  // Playing again while playing neither rewinds nor restarts.
  ASSERT_EQ(sound->Play(false), TSoundResult::Ok);
  EXPECT_GE(sound->PlayPosition(), played);

  ASSERT_EQ(sound->Stop(), TSoundResult::Ok);
  EXPECT_FALSE(sound->IsPlaying());
  const int32_t stopped = sound->PlayPosition();
  EXPECT_GE(stopped, played);
  EXPECT_LT(ChannelRms(Render(0.1), 0), 1e-4);
  EXPECT_EQ(sound->PlayPosition(), stopped);

  ASSERT_EQ(sound->Play(false), TSoundResult::Ok);
  EXPECT_EQ(sound->PlayPosition(), stopped);
  Render(0.02);  // OpenAL fades in a sound resumed mid-way
  EXPECT_GT(ChannelRms(Render(0.1), 0), 0.3);
  EXPECT_GT(sound->PlayPosition(), stopped);

  // Restart from the beginning the way a caller rewinds a playing sound.
  ASSERT_EQ(sound->SetPlayPosition(0), TSoundResult::Ok);
  EXPECT_LT(sound->PlayPosition(), 2 * 1024);
  Render(0.9);  // not yet at the end, which would be 0.75 s after a missed rewind
  EXPECT_TRUE(sound->IsPlaying());
  Render(0.2);
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(OpenALLoopback, WritingWhilePlayingChangesWhatIsHeard) {
  auto sound = MakeSound(kMono16, SinePcm(kMono16, 4410, 44, 0.5));
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->Play(true), TSoundResult::Ok);
  EXPECT_GT(ChannelRms(Render(0.05), 0), 0.3);

  const std::vector<unsigned char> silence(sound->Size(), 0);
  ASSERT_EQ(sound->Write(0, silence.data(), sound->Size()), TSoundResult::Ok);
  EXPECT_TRUE(sound->IsPlaying());
  Render(0.05);
  EXPECT_LT(ChannelRms(Render(0.05), 0), 1e-4);
  EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(OpenALLoopback, BuffersMayOutliveTheirDevice) {
  auto sound = MakeSound(kMono16, SinePcm(kMono16, 4410, 44, 0.5));
  ASSERT_NE(sound, nullptr);
  Device.reset();
  ASSERT_EQ(sound->Play(true), TSoundResult::Ok);
  EXPECT_GT(ChannelRms(Render(0.05), 0), 0.3);
  sound.reset();
  EXPECT_LT(ChannelRms(Render(0.05), 0), 1e-4);
}

}  // namespace
