// The recording sound system: calls come out as lines in order, and device and
// buffer creation fail on request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/fake_sound_device.h"

namespace {

using ::testing::ElementsAre;

// The fixture opens its device through its own System, so "OpenDefaultDevice" is always the first
// recorded call.
class FakeSound : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(System.OpenDefaultDevice(Device), TSoundResult::Ok); }

  // System is declared before Device, so Device is destroyed first and its CloseDevice is still
  // recorded by a live System.
  TFakeSoundSystem System;
  std::unique_ptr<TSoundDevice> Device;
};

TEST_F(FakeSound, RecordsCallsAndKeepsSettings) {
  std::unique_ptr<TSoundBuffer> buffer;
  ASSERT_EQ(Device->CreateBuffer({1, 16, 44100}, 8, buffer), TSoundResult::Ok);
  const unsigned char pcm[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  buffer->Write(0, pcm, 8);
  buffer->SetPlayPosition(0);
  buffer->SetFrequency(22050);
  buffer->SetVolume(-512);
  buffer->Play(true);
  // LiveBuffers lists the buffers not yet released. The checks read the fake's fields directly
  // instead of going through the buffer interface.
  ASSERT_EQ(System.LiveBuffers().size(), 1u);
  const TFakeSoundBuffer& fake = *System.LiveBuffers()[0];
  EXPECT_EQ(fake.Data, std::vector<unsigned char>(pcm, pcm + 8));
  EXPECT_EQ(fake.Frequency, 22050);
  EXPECT_EQ(fake.Volume, -512);
  EXPECT_TRUE(fake.Playing);
  EXPECT_TRUE(fake.Looping);
  buffer->Stop();
  // The buffer is released before the device, which is why "#1 Release" precedes "CloseDevice" in
  // the expected calls.
  buffer.reset();
  Device.reset();
  EXPECT_TRUE(System.LiveBuffers().empty());
  EXPECT_THAT(System.Calls(),
              ElementsAre("OpenDefaultDevice", "CreateBuffer 1ch 16bit 44100Hz 8", "#1 Write 0 8",
                          "#1 SetPlayPosition 0", "#1 SetFrequency 22050", "#1 SetVolume -512",
                          "#1 Play looping", "#1 Stop", "#1 Release", "CloseDevice"));
}

TEST_F(FakeSound, FailsCreationOnRequest) {
  // Once set, CreateBuffer returns this code, hands out no buffer, and keeps nothing live.
  System.FailBufferCreation(TSoundResult::OutOfResources);
  std::unique_ptr<TSoundBuffer> buffer;
  EXPECT_EQ(Device->CreateBuffer({1, 16, 44100}, 8, buffer), TSoundResult::OutOfResources);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_TRUE(System.LiveBuffers().empty());

  // OpenResult is a plain field and sets what the next OpenDefaultDevice returns.
  System.OpenResult = TSoundResult::NoDevice;
  std::unique_ptr<TSoundDevice> second;
  EXPECT_EQ(System.OpenDefaultDevice(second), TSoundResult::NoDevice);
  EXPECT_EQ(second, nullptr);
}

}  // namespace
