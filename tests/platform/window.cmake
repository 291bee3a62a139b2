# Window system: SDL event translation, the default procedure, the instance claim,
# and the real SDL layer on its offscreen driver.
rc_test(window_test LABEL platform
  SOURCES window_messages_test.cpp window_system_test.cpp window_instance_test.cpp
  LIBS rc_platform_sdl rc_platform_fake
)
# Needs the offscreen video driver set before the process starts.
add_executable(window_sdl_test window_sdl_test.cpp)
target_link_libraries(window_sdl_test PRIVATE rc_platform_sdl GTest::gtest GTest::gtest_main)
gtest_discover_tests(window_sdl_test
  PROPERTIES LABELS platform ENVIRONMENT SDL_VIDEODRIVER=offscreen
  DISCOVERY_TIMEOUT 60)
