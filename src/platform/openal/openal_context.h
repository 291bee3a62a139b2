// An OpenAL device with its one context, shared by the sound device object and
// every buffer made on it, so the device closes after the last of them is gone.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

class TOpenALContext {
 public:
  // Takes ownership of both; render is set for a loopback device only.
  TOpenALContext(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render);
  ~TOpenALContext();
  TOpenALContext(const TOpenALContext&) = delete;
  TOpenALContext& operator=(const TOpenALContext&) = delete;

  // Makes this context current; several devices may be open at once.
  void Bind() const;
  bool IsLoopback() const { return Render != nullptr; }
  // Loopback only: mixes frames into out in the device's render format.
  void RenderSamples(void* out, ALCsizei frames) const;

 private:
  ALCdevice* Device;
  ALCcontext* Context;
  LPALCRENDERSAMPLESSOFT Render;
};
