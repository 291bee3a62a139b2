// A sound device on an open OpenAL context.
#pragma once

#include <memory>

#include "platform/sound_device.h"

class TOpenALContext;

class TOpenALSoundDevice final : public TSoundDevice {
 public:
  explicit TOpenALSoundDevice(std::shared_ptr<TOpenALContext> context);
  ~TOpenALSoundDevice() override;

  TSoundResult CreateBuffer(const TPcmFormat& format, int32_t size,
                            std::unique_ptr<TSoundBuffer>& buffer) override;

 private:
  // This pointer is shared with every buffer created here, so the context outlives this device
  // while any of those buffers exists.
  std::shared_ptr<TOpenALContext> Context;
};
