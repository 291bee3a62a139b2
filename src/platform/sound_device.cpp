// Range checks shared by every sound device.
#include "platform/sound_device.h"

#include <ostream>

const char* SoundResultName(TSoundResult result) {
  switch (result) {
    case TSoundResult::Ok:
      return "Ok";
    case TSoundResult::NoDevice:
      return "NoDevice";
    case TSoundResult::Unsupported:
      return "Unsupported";
    case TSoundResult::InvalidParam:
      return "InvalidParam";
    case TSoundResult::BadFormat:
      return "BadFormat";
    case TSoundResult::OutOfResources:
      return "OutOfResources";
  }
  // Reached only for a value outside the listed enumerators, which a cast can produce.
  return "?";
}

std::ostream& operator<<(std::ostream& out, TSoundResult result) {
  return out << SoundResultName(result);
}

TSoundResult CheckPcmFormat(const TPcmFormat& format) {
  const bool channelsOk = format.Channels == 1 || format.Channels == 2;
  const bool bitsOk = format.BitsPerSample == 8 || format.BitsPerSample == 16;
  const bool rateOk =
      format.SampleRate >= kSoundFrequencyMin && format.SampleRate <= kSoundFrequencyMax;
  // For example, stereo 16-bit at 44100 Hz is Ok, while 24 bits, 3 channels or 50 Hz each give
  // BadFormat.
  return channelsOk && bitsOk && rateOk ? TSoundResult::Ok : TSoundResult::BadFormat;
}

TSoundResult CheckBufferSize(const TPcmFormat& format, int32_t size) {
  // The size must lie in the byte range and hold at least one whole block of the format.
  if (size < kSoundBufferSizeMin || size > kSoundBufferSizeMax || size < format.BlockSize())
    return TSoundResult::InvalidParam;
  return TSoundResult::Ok;
}

bool IsValidSoundFrequency(int32_t frequency) {
  // Zero, which plays at the data's own rate, is accepted besides the Hz range.
  return frequency == kSoundFrequencyOriginal ||
         (frequency >= kSoundFrequencyMin && frequency <= kSoundFrequencyMax);
}

bool IsValidSoundVolume(int32_t volume) {
  return volume >= kSoundVolumeMin && volume <= kSoundVolumeMax;
}

bool IsValidSoundPan(int32_t pan) { return pan >= kSoundPanLeft && pan <= kSoundPanRight; }

TSoundResult CheckWriteRange(int32_t bufferSize, int32_t offset, int32_t size) {
  // Comparing size with bufferSize - offset avoids overflowing offset + size; for example, buffer
  // 100, offset 90, size 20 fails since 20 > 10, while offset 100 with size 0 passes.
  if (offset < 0 || size < 0 || offset > bufferSize || size > bufferSize - offset)
    return TSoundResult::InvalidParam;
  return TSoundResult::Ok;
}

int32_t AlignPlayPosition(const TPcmFormat& format, int32_t bufferSize, int32_t position) {
  if (position < 0 || position >= bufferSize) return -1;
  // For example, stereo 16-bit has a 4-byte block, so position 1027 becomes 1024.
  return position - position % format.BlockSize();
}
