// Sound list reader: loads the input into an audio manager on the recording
// sound device, over a small database of waves (one of them damaged), plays
// every sound, then saves the list and checks that it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "basics/memory_stream.h"
#include "engine/audio/dx8_audio_manager.h"
#include "engine/audio/sound_list_file.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "platform/fake/fake_sound_device.h"

namespace {

void AddWave(TResourceManager& db, const char* name, TAudioFormat format, int32_t size) {
  auto wave = std::make_shared<TAudioResource>(&db, int32_t(format), size, -1);
  wave->SetSize(size);
  std::memset(wave->Data(), 0x40, size_t(size));
  wave->SetLoadState(kResourceLoaded);
  db.AddResource(name, wave);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TMemoryDStream plain(bytes);
  std::vector<TSoundRecord> records;
  ReadSoundList(plain, records);

  TResourceManager db(nullptr);
  AddWave(db, "Boom", MakeAudioFormat(22050, 16, 1), 64);
  AddWave(db, "Shot", MakeAudioFormat(11025, 8, 2), 30);
  AddWave(db, "Odd", MakeAudioFormat(22050, 16, 2), 6);  // not whole frames
  TFakeSoundSystem system;
  uint32_t ticks = 0;
  TDX8AudioManager manager(&system, &db, [&ticks] { return ticks; });
  TMemoryDStream input(bytes);
  manager.LoadSounds(input);
  for (const auto& sound : manager.Sounds()) {
    manager.PlaySound(sound.get(), true);
    ticks += 7;
  }

  TMemoryDStream saved;
  if (manager.SaveSounds(saved) != kStatusOk) std::abort();
  saved.Seek(0);
  std::vector<TSoundRecord> reread;
  if (ReadSoundList(saved, reread) != kStatusOk || reread.size() != manager.Sounds().size())
    std::abort();
  for (size_t i = 0; i < reread.size(); ++i)
    if (reread[i].Name != manager.Sounds()[i]->SoundName) std::abort();
  return 0;
}
