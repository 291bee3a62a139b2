// The sound list and the start rule, independent of the output device.
#include "engine/audio/audio_manager.h"

#include <algorithm>

#include "basics/data_stream.h"
#include "engine/audio/sound_list_file.h"
#include "engine/resources/resource_manager.h"
#include "platform/sound_device.h"

TSound::TSound(TAudioManager* manager, std::string_view name)
    : SoundName(name.substr(0, 31)), Manager(manager) {}

TSound::~TSound() = default;

int TSound::Save(TDStream& stream) const {
  TSoundRecord record{SoundName, {}, Looping, Reserved1, Volume, Reserved2, Frequency};
  const TResourceManager* resources = Manager ? Manager->Resources() : nullptr;
  // An invalid index, or no manager or resources, leaves the resource name in the record empty.
  if (resources && ResourceIndex >= 0 && ResourceIndex < resources->Count())
    record.ResourceName = resources->Entry(ResourceIndex).Name;
  return WriteSoundRecord(stream, record);
}

int TSound::Load(TDStream& stream) {
  // The index is reset first, so a failed read leaves the sound unresolved. The load succeeds only
  // when the resource name is found.
  ResourceIndex = -1;
  TSoundRecord record;
  if (ReadSoundRecord(stream, record) != kStatusOk) return kStatusReadFailed;
  SoundName = record.Name;
  Looping = record.Looping;
  Reserved1 = record.Reserved1;
  Volume = record.Volume;
  // ListVolume keeps the list's volume. PlaySoundPlaced scales from it, while PlaySoundAt
  // overwrites Volume on every play.
  ListVolume = record.Volume;
  Reserved2 = record.Reserved2;
  Frequency = record.Frequency;
  const TResourceManager* resources = Manager ? Manager->Resources() : nullptr;
  if (resources) ResourceIndex = resources->FindByName(record.ResourceName);
  return ResourceIndex >= 0 ? kStatusOk : kStatusReadFailed;
}

void TSound::Play() {
  if (Manager) Manager->PlaySound(this, true);
}

void TSound::Stop() {
  if (Manager) Manager->StopSound(this);
}

TAudioManager::TAudioManager(TResourceManager* resources, TTickClock clock)
    : Resources_(resources), Clock_(std::move(clock)) {}

TAudioManager::~TAudioManager() = default;

void TAudioManager::ClearSounds() {
  for (auto& sound : Sounds_) ReleaseBuffer(*sound);
  Sounds_.clear();
}

int TAudioManager::SaveSounds(TDStream& stream) {
  if (!Ready || WriteInt32(stream, SoundCount()) != kStatusOk) return kStatusWriteFailed;
  for (const auto& sound : Sounds_)
    if (sound->Save(stream) != kStatusOk) return kStatusWriteFailed;
  return kStatusOk;
}

int TAudioManager::LoadSounds(TDStream& stream) {
  int32_t count = 0, whole = 0;
  if (!Ready || ReadSoundListCount(stream, count, whole) != kStatusOk) return kStatusReadFailed;
  // All whole records are read. When whole differs from count, the result is failed but loading
  // continues.
  int status = whole == count ? kStatusOk : kStatusReadFailed;
  // Sounds already in the list keep their objects, so pointers to them stay valid.
  size_t slot = 0;
  for (int32_t record = 0; record < whole; ++record) {
    // Trace with three existing sounds and four records, the second of which fails: the sounds end
    // up in slots 0 to 2, three remain, and the status is failed.
    if (slot == Sounds_.size()) Sounds_.push_back(std::make_unique<TSound>(this));
    TSound& sound = *Sounds_[slot];
    sound.Manager = this;
    // Each record replaces the slot's sound, so its old buffer is released before the read.
    ReleaseBuffer(sound);
    const int loaded = sound.Load(stream);
    if (loaded != kStatusOk) {  // dropped: the next record goes into the same slot
      status = loaded;
      continue;
    }
    CreateBuffer(sound, Resources_->Entry(sound.ResourceIndex).Name);
    ++slot;
  }
  // Objects beyond the loaded records are released and destroyed; those kept are the same objects
  // as before.
  while (Sounds_.size() > slot) {
    ReleaseBuffer(*Sounds_.back());
    Sounds_.pop_back();
  }
  return status;
}

void TAudioManager::AddSound(std::unique_ptr<TSound> sound) {
  // When the manager is not ready, the sound passed in is destroyed with its unique_ptr.
  if (!Ready || !sound) return;
  sound->Manager = this;
  Sounds_.push_back(std::move(sound));
}

std::unique_ptr<TSound> TAudioManager::ReplaceSound(int32_t index, std::unique_ptr<TSound> sound) {
  // A rejected call hands the argument back, so the caller keeps ownership. On success, the old
  // sound is returned with its buffer already released.
  if (index < 0 || index >= SoundCount() || !sound) return sound;
  ReleaseBuffer(*Sounds_[size_t(index)]);
  sound->Manager = this;
  std::swap(Sounds_[size_t(index)], sound);
  return sound;
}

std::unique_ptr<TSound> TAudioManager::DeleteSound(int32_t index) {
  if (index < 0 || index >= SoundCount()) return nullptr;
  std::unique_ptr<TSound> sound = std::move(Sounds_[size_t(index)]);
  Sounds_.erase(Sounds_.begin() + index);
  return sound;
}

TSound* TAudioManager::FindSound(std::string_view name) const {
  if (!Ready) return nullptr;
  // The name is cut the same way as in TSound's constructor.
  name = name.substr(0, 31);
  for (const auto& sound : Sounds_)
    if (sound->SoundName == name) return sound.get();
  return nullptr;
}

bool TAudioManager::PlaySound(TSound* sound, bool /*restart*/) {
  if (!Ready || !SoundOn || !sound || !sound->Buffer) return false;
  const uint32_t now = Now();
  // Unsigned difference: right across the wrap of the tick counter.
  if (sound->Started && int64_t(now - sound->LastStart) < int64_t(sound->MinInterval)) return false;
  sound->LastStart = now;
  sound->Started = true;
  return true;
}

int32_t TAudioManager::PlaySoundAt(TSound* sound, bool restart, float volume) {
  // The result is 1 whenever the sound and its buffer exist, even when PlaySound refuses the
  // start.
  if (!SoundOn || !sound || !sound->Buffer) return 0;
  sound->Volume = volume;
  PlaySound(sound, restart);
  return 1;
}

int32_t TAudioManager::PlaySoundPlaced(TSound* sound, float gain, int32_t pan) {
  if (!SoundOn || !sound || !sound->Buffer) return 0;
  sound->Pan = std::clamp(pan, kSoundPanLeft, kSoundPanRight);
  // The placed gain scales the list volume, not the volume of the last play.
  return PlaySoundAt(sound, true, sound->ListVolume * gain);
}

void TAudioManager::ApplySoundVolume(int32_t percent, bool previewMode) {
  // The percentage is clamped: 150 gives 1.0, and −5 gives 0, which turns sound off. Preview mode
  // keeps sound off at any volume.
  MasterVolume = float(std::clamp(percent, 0, 100)) / 100.0f;
  SoundOn = MasterVolume != 0.0f && !previewMode;
}
