// Lifetime and binding of an OpenAL device and context.
#include "platform/openal/openal_context.h"

#include "basics/assertion.h"

TOpenALContext::TOpenALContext(ALCdevice* device, ALCcontext* context,
                               LPALCRENDERSAMPLESSOFT render)
    : Device(device), Context(context), Render(render) {}

TOpenALContext::~TOpenALContext() {
  // OpenAL refuses to destroy a context that is still current, so it is released first.
  if (alcGetCurrentContext() == Context) alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context);
  // The device is closed only after the context made on it is gone.
  alcCloseDevice(Device);
}

void TOpenALContext::Bind() const {
  // The switch is skipped when this context is already current.
  if (alcGetCurrentContext() != Context) alcMakeContextCurrent(Context);
}

void TOpenALContext::RenderSamples(void* out, ALCsizei frames) const {
  RC_ASSERT(IsLoopback(), "TOpenALContext.RenderSamples: not a loopback device");
  Render(Device, out, frames);
}
