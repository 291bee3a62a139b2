// TDX8AudioManager: the audio manager on the platform's sound device, one
// static buffer per sound. Without a device it stays silent and every sound
// operation does nothing.
#pragma once

#include <memory>

#include "engine/audio/audio_manager.h"

class TSoundDevice;
class TSoundSystem;

class TDX8AudioManager final : public TAudioManager {
 public:
  // Opens the system's default device; a null system or no device leaves the
  // manager silent (Ready false).
  TDX8AudioManager(TSoundSystem* system, TResourceManager* resources, TTickClock clock);
  ~TDX8AudioManager() override;

  std::unique_ptr<TSound> CreateSound(std::string_view name, std::string_view resourceName) override;
  // Refuses (leaving the sound as it was) a resource that is not audio, has no
  // samples, or whose size is not a whole number of its format's sample frames.
  void CreateBuffer(TSound& sound, std::string_view resourceName) override;
  void ReleaseBuffer(TSound& sound) override;
  void FillBuffer(TSound& sound, const uint8_t* data, int32_t size) override;
  // After the start rule: rewinds with restart, sets frequency and volume, plays
  // (looping when Looping is 1).
  bool PlaySound(TSound* sound, bool restart) override;
  void StopSound(TSound* sound) override;

 private:
  std::unique_ptr<TSoundDevice> Device_;
};
