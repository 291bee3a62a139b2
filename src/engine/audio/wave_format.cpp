// Checks of wave resources before they become sound buffers.
#include "engine/audio/wave_format.h"

#include "engine/resources/resource.h"

TPcmFormat PcmFormatOf(TAudioFormat format) {
  const TAudioFormatInfo info = UnpackAudioFormat(format);
  // The packed format is split into channel count, bit depth and sample rate, in TPcmFormat's
  // field order.
  return {int32_t(info.Channels), int32_t(info.Bits), int32_t(info.Rate)};
}

bool IsPlayableWave(const TResource& wave) {
  const TPcmFormat format = PcmFormatOf(TAudioFormat(wave.Format()));
  // The checks stop at the first failure, so the size is divided by the frame size only for a
  // format that CheckPcmFormat accepted. A 10-byte wave with 4-byte frames is refused, since 10 %
  // 4 = 2.
  return wave.Data() != nullptr && Succeeded(CheckPcmFormat(format)) &&
         Succeeded(CheckBufferSize(format, wave.Size())) && wave.Size() % format.BlockSize() == 0;
}
