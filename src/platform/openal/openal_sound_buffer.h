// One sound buffer on OpenAL: an AL buffer holding the PCM data and the one
// source that plays it.
#pragma once

#include <memory>
#include <vector>

#include "platform/openal/openal_context.h"
#include "platform/sound_device.h"

class TOpenALSoundBuffer final : public TSoundBuffer {
 public:
  // format and size must have passed the device's checks.
  static TSoundResult Create(std::shared_ptr<TOpenALContext> context, const TPcmFormat& format,
                             int32_t size, std::unique_ptr<TSoundBuffer>& buffer);
  ~TOpenALSoundBuffer() override;

  const TPcmFormat& Format() const override { return PcmFormat; }
  int32_t Size() const override { return static_cast<int32_t>(Samples.size()); }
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
  TOpenALSoundBuffer(std::shared_ptr<TOpenALContext> context, const TPcmFormat& format,
                     int32_t size);

  bool SourcePlaying() const;  // expects the context bound
  TSoundResult Upload();
  void ApplyLevels();

  std::shared_ptr<TOpenALContext> Context;
  TPcmFormat PcmFormat;
  std::vector<unsigned char> Samples;  // a copy, since AL data is replaced whole
  ALuint Source = 0;
  ALuint Data = 0;
  int32_t Volume = kSoundVolumeMax;
  int32_t Pan = kSoundPanCenter;
  // A stopped source forgets its offset, so the position to resume from is kept here.
  int32_t StoppedPosition = 0;
};
