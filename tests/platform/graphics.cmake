# Graphics device: the recording fake, and the OpenGL device rendering real
# frames in SDL's offscreen video driver.
rc_test(graphics_fake_test LABEL render
  SOURCES graphics_fake_test.cpp
  LIBS rc_platform_fake
)
rc_test(graphics_gl_test LABEL render
  SOURCES graphics_gl_test.cpp
  LIBS rc_platform_gl
  ENVIRONMENT SDL_VIDEODRIVER=offscreen
)
