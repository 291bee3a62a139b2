// A resource database built in memory holding wave resources, and sound list
// bytes built record by record, for the audio manager tests.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basics/memory_stream.h"
#include "engine/audio/sound_list_file.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "math/audio_format.h"

class TWaveDatabase {
 public:
  TWaveDatabase() : Resources(nullptr) {}

  // Adds an audio resource holding pcm in format; returns its index.
  int32_t AddWave(const std::string& name, TAudioFormat format, const std::vector<uint8_t>& pcm) {
    auto wave = std::make_shared<TAudioResource>(&Resources, int32_t(format), int32_t(pcm.size()), -1);
    wave->SetSize(int32_t(pcm.size()));
    if (!pcm.empty()) std::memcpy(wave->Data(), pcm.data(), pcm.size());
    wave->SetLoadState(kResourceLoaded);
    return Resources.AddResource(name, wave);
  }

  TResourceManager Resources;
};

// The list file's bytes; count overrides the stored record count.
inline std::vector<uint8_t> SoundListBytes(const std::vector<TSoundRecord>& records,
                                           std::optional<int32_t> count = {}) {
  TMemoryDStream stream;
  WriteSoundList(stream, records);
  std::vector<uint8_t> bytes = stream.Bytes();
  if (count) {
    const auto word = uint32_t(*count);
    std::memcpy(bytes.data(), &word, 4);
  }
  return bytes;
}
