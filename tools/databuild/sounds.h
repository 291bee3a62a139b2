// The sounds of the data set, synthesised from the "sounds" list of their
// source: each entry is a recipe of layers (sound_synth.h) that becomes a
// 16-bit mono audio resource, and a record of the sound list that plays it
// under its name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/sound_list_file.h"

class TResourceSet;
class TSourceObject;

using TSoundPreviewSink = std::function<void(const std::string& Name, std::span<const int16_t> Samples, int32_t Rate)>;

std::vector<TSoundRecord> BuildSounds(const TSourceObject& Source, TResourceSet& Resources, const TSoundPreviewSink& Preview);
