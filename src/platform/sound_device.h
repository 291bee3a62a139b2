// The sound output the audio manager plays through: a sound system opens the
// default device, the device makes one static buffer per sound, and each buffer
// plays its PCM data with its own frequency, pan and volume.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

enum class TSoundResult {
  Ok,
  NoDevice,        // no output device could be opened
  Unsupported,     // the library lacks a feature this call needs
  InvalidParam,    // a value outside its documented range
  BadFormat,       // a PCM format the device cannot play
  OutOfResources,  // the device ran out of buffers, voices or memory
};

inline bool Succeeded(TSoundResult result) { return result == TSoundResult::Ok; }
const char* SoundResultName(TSoundResult result);
std::ostream& operator<<(std::ostream& out, TSoundResult result);

// Volume and pan are hundredths of a decibel of attenuation.
// Volume: 0 full level .. -10000 silent. Pan: the opposite side is attenuated by
// |pan|, so -10000 leaves only the left channel and 10000 only the right one.
inline constexpr int32_t kSoundVolumeMax = 0;
inline constexpr int32_t kSoundVolumeMin = -10000;
inline constexpr int32_t kSoundPanLeft = -10000;
inline constexpr int32_t kSoundPanCenter = 0;
inline constexpr int32_t kSoundPanRight = 10000;
// Playback frequency in Hz; kSoundFrequencyOriginal plays at the data's own rate.
inline constexpr int32_t kSoundFrequencyOriginal = 0;
inline constexpr int32_t kSoundFrequencyMin = 100;
inline constexpr int32_t kSoundFrequencyMax = 200000;
// Buffer sizes in bytes.
inline constexpr int32_t kSoundBufferSizeMin = 4;
inline constexpr int32_t kSoundBufferSizeMax = 0x0FFFFFFF;

// Interleaved PCM: 8-bit samples are unsigned, 16-bit ones signed little-endian.
struct TPcmFormat {
  int32_t Channels = 1;        // 1 or 2
  int32_t BitsPerSample = 16;  // 8 or 16
  int32_t SampleRate = 44100;  // Hz, kSoundFrequencyMin .. kSoundFrequencyMax

  int32_t BlockSize() const { return Channels * (BitsPerSample / 8); }
  bool operator==(const TPcmFormat&) const = default;
};

// The checks every device applies before it makes a buffer or changes a setting.
TSoundResult CheckPcmFormat(const TPcmFormat& format);
TSoundResult CheckBufferSize(const TPcmFormat& format, int32_t size);
bool IsValidSoundFrequency(int32_t frequency);
bool IsValidSoundVolume(int32_t volume);
bool IsValidSoundPan(int32_t pan);
// Write: size bytes at offset must lie inside the buffer.
TSoundResult CheckWriteRange(int32_t bufferSize, int32_t offset, int32_t size);
// SetPlayPosition: the position rounded down to a whole block, or -1 when outside the buffer.
int32_t AlignPlayPosition(const TPcmFormat& format, int32_t bufferSize, int32_t position);

// One static sound buffer. A new buffer is stopped at position 0, at its data's
// own rate, full volume, centred. Destroying it releases it.
class TSoundBuffer {
 public:
  virtual ~TSoundBuffer() = default;

  virtual const TPcmFormat& Format() const = 0;
  virtual int32_t Size() const = 0;

  // Copies size bytes to offset; InvalidParam when they do not fit in the buffer.
  virtual TSoundResult Write(int32_t offset, const void* data, int32_t size) = 0;

  virtual TSoundResult SetFrequency(int32_t frequency) = 0;
  virtual TSoundResult SetVolume(int32_t volume) = 0;
  virtual TSoundResult SetPan(int32_t pan) = 0;

  // Starts from the play position, or, when already playing, only changes
  // whether it loops. A one-shot stops at the end and its position returns to 0.
  virtual TSoundResult Play(bool looping) = 0;
  // Stops and keeps the play position, so the next Play continues from there.
  virtual TSoundResult Stop() = 0;
  virtual bool IsPlaying() const = 0;

  // Play position in bytes; a new position is rounded down to a whole block.
  virtual int32_t PlayPosition() const = 0;
  virtual TSoundResult SetPlayPosition(int32_t position) = 0;
};

// An open output device. Destroying it closes the device once the buffers it
// made are gone too, so they may be released in any order.
class TSoundDevice {
 public:
  virtual ~TSoundDevice() = default;

  // A buffer of size bytes (silence) holding PCM data in format.
  virtual TSoundResult CreateBuffer(const TPcmFormat& format, int32_t size,
                                    std::unique_ptr<TSoundBuffer>& buffer) = 0;
};

// The sound library. When no device can be opened the caller stays silent.
class TSoundSystem {
 public:
  virtual ~TSoundSystem() = default;

  virtual TSoundResult OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) = 0;
};
