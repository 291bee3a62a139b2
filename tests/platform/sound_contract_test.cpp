// What every sound device promises, checked on the recording fake and on OpenAL
// through its loopback device: the same values are refused with the same results.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/fake/fake_sound_device.h"
#include "platform/openal/openal_sound_system.h"

namespace {

// Each test instance calls Make to build a fresh system, so the fake and OpenAL runs share no
// state; Name is also the suffix of the generated test names.
struct TSystemCase {
  const char* Name;
  std::function<std::unique_ptr<TSoundSystem>()> Make;
};

// gtest calls this overload to print the parameter, so failure messages show the system's Name
// rather than the struct's raw bytes.
void PrintTo(const TSystemCase& system, std::ostream* out) { *out << system.Name; }

class SoundDeviceContract : public ::testing::TestWithParam<TSystemCase> {
 protected:
  // A system that reports Unsupported skips the test rather than failing it. Any other result that
  // is not Ok stops the test before Device is used.
  void SetUp() override {
    System = GetParam().Make();
    const TSoundResult opened = System->OpenDefaultDevice(Device);
    if (opened == TSoundResult::Unsupported) {
      GTEST_SKIP() << "OpenAL Soft here lacks ALC_SOFT_loopback";
    }
    ASSERT_EQ(opened, TSoundResult::Ok);
  }

  // System is declared before Device, so members are destroyed in reverse order and Device goes
  // first.
  std::unique_ptr<TSoundSystem> System;
  std::unique_ptr<TSoundDevice> Device;
};

// The rows bound the accepted formats: 1 or 2 channels, 8 or 16 bits, and a rate from 100 to
// 200000. Sizes of zero or less, and sizes over kSoundBufferSizeMax, are refused. The format rows
// use a valid size of 100, so only the format can cause their refusal. Three bytes of 16-bit mono
// is refused, yet six bytes of 16-bit stereo (one and a half 4-byte frames) is accepted.
TEST_P(SoundDeviceContract, RefusesFormatsAndSizesItCannotPlay) {
  struct TCase {
    TPcmFormat Format;
    int32_t Size;
    TSoundResult Expected;
  } cases[] = {
      {{1, 16, 44100}, 4, TSoundResult::Ok},
      {{2, 8, 100}, 4, TSoundResult::Ok},
      {{2, 16, 200000}, 6, TSoundResult::Ok},  // a partial last block is kept, not played
      {{0, 16, 44100}, 100, TSoundResult::BadFormat},
      {{3, 16, 44100}, 100, TSoundResult::BadFormat},
      {{1, 12, 44100}, 100, TSoundResult::BadFormat},
      {{1, 16, 99}, 100, TSoundResult::BadFormat},
      {{1, 16, 200001}, 100, TSoundResult::BadFormat},
      {{1, 16, 44100}, 0, TSoundResult::InvalidParam},
      {{1, 16, 44100}, -2, TSoundResult::InvalidParam},
      {{1, 16, 44100}, 3, TSoundResult::InvalidParam},
      {{1, 16, 44100}, kSoundBufferSizeMax + 1, TSoundResult::InvalidParam},
  };
  for (const auto& c : cases) {
    // Every row reports at the same EXPECT lines, so the trace names the row that failed.
    SCOPED_TRACE(testing::Message()
                 << c.Format.Channels << "ch " << c.Format.BitsPerSample << "bit "
                 << c.Format.SampleRate << "Hz, " << c.Size << " bytes");
    std::unique_ptr<TSoundBuffer> buffer;
    EXPECT_EQ(Device->CreateBuffer(c.Format, c.Size, buffer), c.Expected);
    // A refused call must leave buffer null, and an accepted one must fill it.
    EXPECT_EQ(buffer != nullptr, c.Expected == TSoundResult::Ok);
    if (buffer) {
      EXPECT_EQ(buffer->Format(), c.Format);
      EXPECT_EQ(buffer->Size(), c.Size);
    }
  }
}

// The cases run in order on one 100-byte, 2-byte-block buffer. A write must end at or before byte
// 100: 90+10 is accepted, and 91+10 is refused. Frequency 0 is accepted as "original", and
// otherwise must lie from 100 to 200000. Volume runs from -10000 to 0, and pan from -10000 to
// 10000.
TEST_P(SoundDeviceContract, RefusesSettingsOutOfRangeAndKeepsState) {
  std::unique_ptr<TSoundBuffer> buffer;
  ASSERT_EQ(Device->CreateBuffer({1, 16, 22050}, 100, buffer), TSoundResult::Ok);
  // The source holds 101 bytes, so "write too much" still reads inside the vector. That refusal
  // comes from the buffer's size of 100.
  const std::vector<unsigned char> bytes(101, 7);
  struct TCase {
    const char* What;
    std::function<TSoundResult()> Call;
    TSoundResult Expected;
  } cases[] = {
      {"write all", [&] { return buffer->Write(0, bytes.data(), 100); }, TSoundResult::Ok},
      {"write tail", [&] { return buffer->Write(90, bytes.data(), 10); }, TSoundResult::Ok},
      {"write nothing at end", [&] { return buffer->Write(100, bytes.data(), 0); },
       TSoundResult::Ok},
      {"write past end", [&] { return buffer->Write(91, bytes.data(), 10); },
       TSoundResult::InvalidParam},
      {"write too much", [&] { return buffer->Write(0, bytes.data(), 101); },
       TSoundResult::InvalidParam},
      {"write before start", [&] { return buffer->Write(-1, bytes.data(), 1); },
       TSoundResult::InvalidParam},
      {"write negative size", [&] { return buffer->Write(0, bytes.data(), -1); },
       TSoundResult::InvalidParam},
      {"frequency original", [&] { return buffer->SetFrequency(0); }, TSoundResult::Ok},
      {"frequency lowest", [&] { return buffer->SetFrequency(100); }, TSoundResult::Ok},
      {"frequency highest", [&] { return buffer->SetFrequency(200000); }, TSoundResult::Ok},
      {"frequency too low", [&] { return buffer->SetFrequency(99); }, TSoundResult::InvalidParam},
      {"frequency too high", [&] { return buffer->SetFrequency(200001); },
       TSoundResult::InvalidParam},
      {"frequency negative", [&] { return buffer->SetFrequency(-44100); },
       TSoundResult::InvalidParam},
      {"volume silent", [&] { return buffer->SetVolume(-10000); }, TSoundResult::Ok},
      {"volume above full", [&] { return buffer->SetVolume(1); }, TSoundResult::InvalidParam},
      {"volume below silent", [&] { return buffer->SetVolume(-10001); },
       TSoundResult::InvalidParam},
      {"pan right", [&] { return buffer->SetPan(10000); }, TSoundResult::Ok},
      {"pan past right", [&] { return buffer->SetPan(10001); }, TSoundResult::InvalidParam},
      {"pan past left", [&] { return buffer->SetPan(-10001); }, TSoundResult::InvalidParam},
      {"position last block", [&] { return buffer->SetPlayPosition(98); }, TSoundResult::Ok},
      {"position at end", [&] { return buffer->SetPlayPosition(100); }, TSoundResult::InvalidParam},
      {"position negative", [&] { return buffer->SetPlayPosition(-2); },
       TSoundResult::InvalidParam},
  };
  // Order matters here: position 98 is set before the refused 100 and -2, which the final check
  // depends on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Call(), c.Expected);
  }
  // A refused position left the last good one in place.
  EXPECT_EQ(buffer->PlayPosition(), 98);
}

// Stereo 16-bit makes a 4-byte block, so 203 rounds down to 50 blocks, or 200. Play starts from
// that position without moving it.
TEST_P(SoundDeviceContract, NewBufferIsStoppedAndPositionsRoundToBlocks) {
  std::unique_ptr<TSoundBuffer> buffer;
  ASSERT_EQ(Device->CreateBuffer({2, 16, 44100}, 400, buffer), TSoundResult::Ok);
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->PlayPosition(), 0);
  ASSERT_EQ(buffer->SetPlayPosition(203), TSoundResult::Ok);
  EXPECT_EQ(buffer->PlayPosition(), 200);
  ASSERT_EQ(buffer->Play(true), TSoundResult::Ok);
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_EQ(buffer->PlayPosition(), 200);
  ASSERT_EQ(buffer->Stop(), TSoundResult::Ok);
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->Stop(), TSoundResult::Ok);  // stopping twice is harmless
}

// The third argument turns each Name into the test-name suffix, giving the Fake and OpenALLoopback
// instances.
INSTANTIATE_TEST_SUITE_P(
    Devices, SoundDeviceContract,
    ::testing::Values(
        TSystemCase{"Fake", [] { return std::unique_ptr<TSoundSystem>(new TFakeSoundSystem); }},
        TSystemCase{"OpenALLoopback",
                    [] { return std::unique_ptr<TSoundSystem>(new TOpenALLoopbackSoundSystem); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
