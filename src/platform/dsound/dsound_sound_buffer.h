// One static DirectSound buffer.
#pragma once

#include <memory>

#include "platform/dsound/dsound_api.h"
#include "platform/sound_device.h"

// Owns one reference to a static secondary buffer and releases it on destruction. It also holds a
// share of the device, so the device object is released only after its last buffer.
class TDirectSoundBuffer : public TSoundBuffer {
 public:
  // Makes a buffer of size bytes of silence; buffer stays empty on failure.
  static TSoundResult Create(std::shared_ptr<TDirectSoundDevice> device, const TPcmFormat& format, int32_t size,
                             std::unique_ptr<TSoundBuffer>& buffer);
  ~TDirectSoundBuffer() override;

  const TPcmFormat& Format() const override { return Format_; }
  int32_t Size() const override { return Size_; }
  TSoundResult Write(int32_t offset, const void* data, int32_t size) override;
  TSoundResult SetFrequency(int32_t frequency) override;
  TSoundResult SetVolume(int32_t volume) override;
  TSoundResult SetPan(int32_t pan) override;
  TSoundResult Play(bool looping) override;
  TSoundResult Stop() override;
  bool IsPlaying() const override;
  int32_t PlayPosition() const override;
  TSoundResult SetPlayPosition(int32_t position) override;

 private:
  // Private, so buffers come only from Create. The new object takes over the reference in buffer.
  TDirectSoundBuffer(std::shared_ptr<TDirectSoundDevice> device, IDirectSoundBuffer* buffer,
                     const TPcmFormat& format, int32_t size)
      : Device_(std::move(device)), Buffer_(buffer), Format_(format), Size_(size) {}

  std::shared_ptr<TDirectSoundDevice> Device_;  // outlives the buffer
  IDirectSoundBuffer* Buffer_;
  // Kept so Format can answer without asking DirectSound, and so SetPlayPosition can align
  // positions.
  TPcmFormat Format_;
  // Byte length that bounds Write's range and SetPlayPosition.
  int32_t Size_;
};
