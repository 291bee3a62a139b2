// DirectSound 8 as the sound device uses it: dsound.dll loaded at run time with
// the one device object the program opens. The buffers share the device: a
// device object released takes its buffers with it, so it goes only after the
// last of them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>
#include <dsound.h>

#include <memory>

class TDirectSoundDevice {
 public:
  // The default device at priority level; null when there is no library or no device.
  static std::shared_ptr<TDirectSoundDevice> Open();
  ~TDirectSoundDevice();
  TDirectSoundDevice(const TDirectSoundDevice&) = delete;
  TDirectSoundDevice& operator=(const TDirectSoundDevice&) = delete;

  IDirectSound8* Sound() const { return Sound_; }

 private:
  TDirectSoundDevice() = default;

  HMODULE Module_ = nullptr;
  IDirectSound8* Sound_ = nullptr;
};
