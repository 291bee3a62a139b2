// Previews of synthesised sounds: a WAV file to listen to and a picture of
// the waveform over a spectrogram (time left to right, pitch upwards on a
// logarithmic scale) to look at.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/pixels/pixel_image.h"

TPixelImage SoundPicture(std::span<const int16_t> Samples, int32_t Rate);
// Writes a 16-bit mono WAV file; false when it cannot be written.
bool WriteWaveFile(const std::string& FileName, std::span<const int16_t> Samples, int32_t Rate);
