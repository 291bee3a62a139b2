// Buffers on an OpenAL device, after the checks every device applies.
#include "platform/openal/openal_sound_device.h"

#include "platform/openal/openal_context.h"
#include "platform/openal/openal_sound_buffer.h"

TOpenALSoundDevice::TOpenALSoundDevice(std::shared_ptr<TOpenALContext> context)
    : Context(std::move(context)) {}

TOpenALSoundDevice::~TOpenALSoundDevice() = default;

// The format is checked before the size, since the size check depends on it, and either failure is
// passed through unchanged. Every buffer receives the shared context, so the context stays open
// while any buffer created here lives.
TSoundResult TOpenALSoundDevice::CreateBuffer(const TPcmFormat& format, int32_t size,
                                              std::unique_ptr<TSoundBuffer>& buffer) {
  const TSoundResult formatOk = CheckPcmFormat(format);
  if (!Succeeded(formatOk)) return formatOk;
  const TSoundResult sizeOk = CheckBufferSize(format, size);
  if (!Succeeded(sizeOk)) return sizeOk;
  return TOpenALSoundBuffer::Create(Context, format, size, buffer);
}
