// The audio manager's device side: buffers made from wave resources, and the
// frequency, volume and looping each start applies.
#include "engine/audio/dx8_audio_manager.h"

#include "engine/audio/sound_volume.h"
#include "engine/audio/wave_format.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "platform/sound_device.h"

TDX8AudioManager::TDX8AudioManager(TSoundSystem* system, TResourceManager* resources,
                                   TTickClock clock)
    : TAudioManager(resources, std::move(clock)) {
  // If there is no system or the default device does not open, Device_ stays empty and Ready,
  // SoundOn and MasterVolume keep their base defaults (false, false, 0). Every operation that
  // checks Ready then does nothing, and nothing here touches Device_ except after such a check.
  if (!system || !Succeeded(system->OpenDefaultDevice(Device_))) {
    Device_.reset();
    return;
  }
  // The device is open, so the master level starts at full (1) and the manager becomes ready.
  MasterVolume = 1.0f;
  SoundOn = true;
  Ready = true;
}

// ClearSounds releases every sound's buffer first, and only then is the device that created those
// buffers dropped.
TDX8AudioManager::~TDX8AudioManager() {
  ClearSounds();
  Device_.reset();
}

std::unique_ptr<TSound> TDX8AudioManager::CreateSound(std::string_view name,
                                                      std::string_view resourceName) {
  // As the base contract says, there is no sound without a device.
  if (!Ready) return nullptr;
  auto sound = std::make_unique<TSound>(this, name);
  // The index is -1 when there is no resource manager or no resource has that name. CreateBuffer
  // below then refuses the sound and leaves it without a buffer.
  sound->ResourceIndex = Resources_ ? Resources_->FindByName(resourceName) : -1;
  CreateBuffer(*sound, resourceName);
  // A new sound starts at the master level, which is 1 while a device is open.
  sound->Volume = MasterVolume;
  // ResourceIndex is 0 or more only if Resources_ was non-null above, so the lookup is guarded.
  // Size, format and frequency are taken even when CreateBuffer refused the wave.
  if (const TResource* wave = sound->ResourceIndex >= 0 ? Resources_->GetResource(sound->ResourceIndex) : nullptr) {
    sound->DataSize = wave->Size();
    sound->Format = TAudioFormat(wave->Format());
    // The playback frequency is the format's sample rate, e.g. a 44100 Hz wave plays at 44100.
    sound->Frequency = int32_t(UnpackAudioFormat(sound->Format).Rate);
  }
  return sound;
}

void TDX8AudioManager::CreateBuffer(TSound& sound, std::string_view resourceName) {
  // Each refusal below returns early and leaves the sound exactly as it was, with no buffer and no
  // format change.
  if (!Ready || !Resources_) return;
  const int32_t index = Resources_->FindByName(resourceName);
  if (index < 0) return;
  const auto* wave = dynamic_cast<const TAudioResource*>(Resources_->GetResource(index));
  if (!wave || !IsPlayableWave(*wave)) return;
  std::unique_ptr<TSoundBuffer> buffer;
  if (!Succeeded(Device_->CreateBuffer(PcmFormatOf(TAudioFormat(wave->Format())), wave->Size(), buffer)))
    return;
  // The buffer has to be in place before FillBuffer, which returns early for a sound without a
  // buffer. FillBuffer also sets DataSize to the wave's size.
  sound.Buffer = std::move(buffer);
  sound.Format = TAudioFormat(wave->Format());
  FillBuffer(sound, wave->Data(), wave->Size());
}

void TDX8AudioManager::ReleaseBuffer(TSound& sound) { sound.Buffer.reset(); }

void TDX8AudioManager::FillBuffer(TSound& sound, const uint8_t* data, int32_t size) {
  if (!Ready || !sound.Buffer) return;
  sound.DataSize = size;
  // The samples are written from offset 0 into the buffer made for this size.
  sound.Buffer->Write(0, data, size);
}

bool TDX8AudioManager::PlaySound(TSound* sound, bool restart) {
  // The base rule passes only for a sound that has a buffer, so the buffer is dereferenced only
  // after it returns true.
  if (!TAudioManager::PlaySound(sound, restart)) return false;
  TSoundBuffer& buffer = *sound->Buffer;
  // Without restart, a paused or playing buffer carries on from its current position.
  if (restart) buffer.SetPlayPosition(0);
  buffer.SetFrequency(sound->Frequency);
  // For example, Volume 1 and MasterVolume 1 give level 255 and attenuation 0 (full volume).
  // Volume 0.5 gives level 128.
  buffer.SetVolume(VolumeToAttenuation(SoundLevel(sound->Volume, MasterVolume)));
  // Pan is applied on every start, so a value set by a placed start takes effect here.
  buffer.SetPan(sound->Pan);
  // Only a Looping byte of exactly 1 loops; any other value plays once.
  buffer.Play(sound->Looping == 1);
  return true;
}

void TDX8AudioManager::StopSound(TSound* sound) {
  if (Ready && sound && sound->Buffer) sound->Buffer->Stop();
}
