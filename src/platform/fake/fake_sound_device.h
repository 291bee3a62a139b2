// A sound system for tests: it records every call as a line of text, keeps each
// buffer's settings for inspection and can be told to fail device or buffer creation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sound_device.h"

class TFakeSoundBuffer;

// Shared by the system, its devices and buffers, whichever is released last.
struct TFakeSoundRecord {
  std::vector<std::string> Calls;
  std::vector<TFakeSoundBuffer*> LiveBuffers;  // in creation order
  TSoundResult CreateBufferResult = TSoundResult::Ok;
  int NextBufferId = 1;
};

class TFakeSoundBuffer final : public TSoundBuffer {
 public:
  TFakeSoundBuffer(std::shared_ptr<TFakeSoundRecord> record, const TPcmFormat& format,
                   int32_t size);
  ~TFakeSoundBuffer() override;

  const TPcmFormat& Format() const override { return PcmFormat; }
  int32_t Size() const override { return static_cast<int32_t>(Data.size()); }
  TSoundResult Write(int32_t offset, const void* data, int32_t size) override;
  TSoundResult SetFrequency(int32_t frequency) override;
  TSoundResult SetVolume(int32_t volume) override;
  TSoundResult SetPan(int32_t pan) override;
  TSoundResult Play(bool looping) override;
  TSoundResult Stop() override;
  bool IsPlaying() const override;
  int32_t PlayPosition() const override;
  TSoundResult SetPlayPosition(int32_t position) override;

  // Names the buffer in the record: "#1", "#2", ...
  const int Id;
  // The state the calls left; a test may change it, e.g. Playing = false and
  // Position = 0 for a one-shot that ran out.
  std::vector<unsigned char> Data;
  int32_t Frequency = kSoundFrequencyOriginal;
  int32_t Volume = kSoundVolumeMax;
  int32_t Pan = kSoundPanCenter;
  bool Playing = false;
  bool Looping = false;
  int32_t Position = 0;

 private:
  void Log(const std::string& call) const;

  std::shared_ptr<TFakeSoundRecord> Record;
  TPcmFormat PcmFormat;
};

class TFakeSoundDevice final : public TSoundDevice {
 public:
  explicit TFakeSoundDevice(std::shared_ptr<TFakeSoundRecord> record);
  ~TFakeSoundDevice() override;

  // Checks like a real device, then fails with the record's CreateBufferResult.
  TSoundResult CreateBuffer(const TPcmFormat& format, int32_t size,
                            std::unique_ptr<TSoundBuffer>& buffer) override;

 private:
  std::shared_ptr<TFakeSoundRecord> Record;
};

class TFakeSoundSystem final : public TSoundSystem {
 public:
  TFakeSoundSystem();

  TSoundResult OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) override;

  // What OpenDefaultDevice answers; anything but Ok opens nothing.
  TSoundResult OpenResult = TSoundResult::Ok;
  void FailBufferCreation(TSoundResult result) { Record->CreateBufferResult = result; }

  const std::vector<std::string>& Calls() const { return Record->Calls; }
  void ClearCalls() { Record->Calls.clear(); }
  const std::vector<TFakeSoundBuffer*>& LiveBuffers() const { return Record->LiveBuffers; }

 private:
  std::shared_ptr<TFakeSoundRecord> Record;
};
