# Sound device: the recording fake, and OpenAL Soft rendered through its loopback device.
rc_test(sound_fake_test LABEL audio
  SOURCES sound_fake_test.cpp
  LIBS rc_platform_fake
)
rc_test(sound_openal_test LABEL audio
  SOURCES sound_openal_test.cpp
  LIBS rc_platform_openal
)
# Its own program: OpenAL Soft reads its driver list once per process.
rc_test(sound_openal_no_device_test LABEL audio
  SOURCES sound_openal_no_device_test.cpp
  LIBS rc_platform_openal
)
rc_test(sound_contract_test LABEL audio
  SOURCES sound_contract_test.cpp
  LIBS rc_platform_fake rc_platform_openal
)
