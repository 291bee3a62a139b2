// TAudioManager holds the sound list and the rule for starting a sound; TSound
// is one entry: a name, the wave resource it plays and its playback settings.
// The device side (buffers, playing, stopping) belongs to a subclass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/audio_format.h"

class TAudioManager;
class TDStream;
class TResourceManager;
class TSoundBuffer;

class TSound {
 public:
  explicit TSound(TAudioManager* manager = nullptr, std::string_view name = {});
  virtual ~TSound();
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;

  // One sound list record; Save writes the resource's name as the database holds it.
  virtual int Save(TDStream& stream) const;
  // Reads one record and finds its resource by name; -2 for a short or damaged
  // record or a resource the database does not hold.
  virtual int Load(TDStream& stream);
  virtual void Play();
  virtual void Stop();

  std::string SoundName;  // at most 31 characters
  int32_t ResourceIndex = -1;
  TAudioManager* Manager = nullptr;
  int32_t DataSize = 0;
  std::unique_ptr<TSoundBuffer> Buffer;
  uint8_t Looping = 0;  // 1 loops
  int32_t MinInterval = 100;  // ms before the sound may start again
  int32_t Reserved1 = 0;
  float Volume = 1.0f;
  float ListVolume = 1.0f;  // the sound's level in the list, kept when Volume is changed by a placed start
  int32_t Pan = 0;          // hundredths of a decibel, as the device takes it: < 0 left, > 0 right
  int32_t Reserved2 = 0;
  int32_t Frequency = 0;  // Hz
  TAudioFormat Format = 0;
  int32_t Reserved3 = 0;
  uint32_t LastStart = 0;  // tick count of the last start
  bool Started = false;    // whether LastStart holds a start yet
};

class TAudioManager {
 public:
  // Milliseconds of the system tick counter, wrapping at 2^32.
  using TTickClock = std::function<uint32_t()>;

  virtual ~TAudioManager();
  TAudioManager(const TAudioManager&) = delete;
  TAudioManager& operator=(const TAudioManager&) = delete;

  // The count and one record per sound; -3 on a short write or when not Ready.
  virtual int SaveSounds(TDStream& stream);
  // Replaces the list from a sound list. Entries whose resource is missing or
  // whose record is damaged are dropped; the others are loaded and get their
  // buffers. -2 when not Ready, when the count is unreadable or damaged, or
  // when any record failed; else 0.
  virtual int LoadSounds(TDStream& stream);
  // A new sound for the resource, not yet in the list; null when not Ready.
  virtual std::unique_ptr<TSound> CreateSound(std::string_view name, std::string_view resourceName) = 0;
  // Appends the sound when Ready (otherwise it is dropped).
  virtual void AddSound(std::unique_ptr<TSound> sound);
  // Releases the old sound's buffer and returns it, for a valid index; otherwise
  // hands the new sound back.
  virtual std::unique_ptr<TSound> ReplaceSound(int32_t index, std::unique_ptr<TSound> sound);
  // Takes the entry out of the list (later ones move down); null for a bad index.
  virtual std::unique_ptr<TSound> DeleteSound(int32_t index);
  // Gives the sound a buffer filled with the named resource's samples.
  virtual void CreateBuffer(TSound& sound, std::string_view resourceName) = 0;
  virtual void ReleaseBuffer(TSound& sound) = 0;
  virtual void FillBuffer(TSound& sound, const uint8_t* data, int32_t size) = 0;
  // The first sound of exactly that name (letter case counts); null when not Ready.
  virtual TSound* FindSound(std::string_view name) const;
  // The start rule: true when Ready and SoundOn, the sound has a buffer and
  // MinInterval ms have passed since its last start (which becomes now).
  virtual bool PlaySound(TSound* sound, bool restart);
  // With SoundOn and a buffer: the sound's Volume becomes volume, it is played
  // (subject to the start rule) and the result is 1; otherwise 0.
  virtual int32_t PlaySoundAt(TSound* sound, bool restart, float volume);
  virtual void StopSound(TSound* sound) = 0;
  // A start from the beginning where the sound happens: the sound's list
  // level times gain, and pan; subject to the start rule as PlaySoundAt.
  int32_t PlaySoundPlaced(TSound* sound, float gain, int32_t pan);

  // The sound volume in percent (kept inside 0..100): MasterVolume follows it and
  // sounds play only when it is not 0; a preview never plays sounds.
  void ApplySoundVolume(int32_t percent, bool previewMode);

  TResourceManager* Resources() const { return Resources_; }
  const std::vector<std::unique_ptr<TSound>>& Sounds() const { return Sounds_; }
  int32_t SoundCount() const { return int32_t(Sounds_.size()); }
  uint32_t Now() const { return Clock_(); }

  TAudioFormat Format = MakeAudioFormat(44100, 16, 1);
  float MasterVolume = 0.0f;  // 0 .. 1
  bool Ready = false;         // a device is open
  bool SoundOn = false;       // sounds may play

 protected:
  TAudioManager(TResourceManager* resources, TTickClock clock);

  // Empties the list, releasing every buffer.
  void ClearSounds();

  TResourceManager* Resources_;
  std::vector<std::unique_ptr<TSound>> Sounds_;

 private:
  TTickClock Clock_;
};
