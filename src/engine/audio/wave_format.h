// What the sound device needs to know of a wave resource: its PCM format, and
// whether its samples can be made into a buffer at all.
#pragma once

#include "math/audio_format.h"
#include "platform/sound_device.h"

class TResource;

TPcmFormat PcmFormatOf(TAudioFormat format);

// A playable format, samples in memory and a size of whole sample frames.
bool IsPlayableWave(const TResource& wave);
