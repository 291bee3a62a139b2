// Without any usable output device the OpenAL sound system reports NoDevice and
// hands out nothing, so the caller stays silent.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/openal/openal_sound_system.h"

TEST(OpenALSoundSystem, NoOutputDeviceReportsNoDevice) {
  // A driver list naming no real backend, read when OpenAL first starts.
  ASSERT_EQ(setenv("ALSOFT_DRIVERS", "no-such-backend", 1), 0);
  TOpenALSoundSystem system;
  std::unique_ptr<TSoundDevice> device;
  EXPECT_EQ(system.OpenDefaultDevice(device), TSoundResult::NoDevice);
  EXPECT_EQ(device, nullptr);
  // Asking again is just as harmless.
  EXPECT_EQ(system.OpenDefaultDevice(device), TSoundResult::NoDevice);
}
