// Spectrogram pictures and WAV files of sounds.
#include "sound_preview.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"

namespace {

// Columns sit 256 samples apart, so each 1024-sample transform window overlaps its neighbours. The
// picture has kWaveRows rows of waveform on top and kRows rows of spectrogram below.
constexpr int32_t kWindow = 1024, kRows = 160, kWaveRows = 60;

// Heat maps 0 .. 1 to a colour ramp. Red rises to full at 0.5 and green rises from 0.3 to full at
// 0.8. Blue starts at 102, fades out by 0.4, then returns from 2/3, so 0 is dark blue and 1 is
// white.
uint32_t Heat(float T) {
  const float t = std::clamp(T, 0.0f, 1.0f);
  const uint32_t r = uint32_t(255 * std::min(1.0f, t * 2)), g = uint32_t(255 * std::clamp(t * 2 - 0.6f, 0.0f, 1.0f));
  const uint32_t b = uint32_t(255 * std::clamp(0.4f - t, 0.0f, 0.4f) + 255 * std::clamp(t * 3 - 2, 0.0f, 1.0f));
  // The word is opaque, with R in byte 2 and B in byte 0.
  return 0xFF000000 | r << 16 | g << 8 | b;
}

}  // namespace

TPixelImage SoundPicture(std::span<const int16_t> Samples, int32_t Rate) {
  // At least one column, so an empty or short sound still gives a picture; 44100 samples give 172
  // columns.
  const int32_t columns = std::max<int32_t>(1, int32_t(Samples.size()) / 256);
  TPixelImage image{columns, kRows + kWaveRows, std::vector<uint32_t>(size_t(columns) * (kRows + kWaveRows), 0xFF101010)};
  // The waveform's extremes per column at the top.
  for (int32_t x = 0; x < columns; ++x) {
    // Both extremes start at zero, so the drawn span always reaches the centre line.
    int32_t low = 0, high = 0;
    for (size_t i = size_t(x) * 256; i < std::min(Samples.size(), size_t(x + 1) * 256); ++i) {
      low = std::min<int32_t>(low, Samples[i]);
      high = std::max<int32_t>(high, Samples[i]);
    }
    // Integer scaling maps 32767 to row 30 - 29 = 1 and -32768 to row 60, which is clamped to 59.
    for (int32_t y = kWaveRows / 2 - high * kWaveRows / 65536; y <= kWaveRows / 2 - low * kWaveRows / 65536; ++y)
      image.Pixels[size_t(std::clamp(y, 0, kWaveRows - 1)) * size_t(columns) + size_t(x)] = 0xFF60C060;
  }
  // A Hann-windowed transform around each column, sampled at log-spaced pitches from 40 Hz.
  for (int32_t x = 0; x < columns; ++x) {
    const int32_t centre = x * 256;
    for (int32_t row = 0; row < kRows; ++row) {
      // Row 0 is 40 Hz and the last row is the Nyquist frequency. At 44100 Hz the ratio of 551.25
      // is spread evenly in log over 159 steps.
      const float frequency = 40 * std::pow(float(Rate) / 2 / 40, float(row) / float(kRows - 1));
      std::complex<float> sum = 0;
      // Only every second sample of the window is used, which halves the cost.
      for (int32_t k = 0; k < kWindow; k += 2) {
        const int32_t i = centre + k - kWindow / 2;
        // Parts of the window before the start or past the end add nothing, as if silent.
        if (i < 0 || i >= int32_t(Samples.size())) continue;
        const float window = 0.5f - 0.5f * std::cos(6.2831853f * float(k) / kWindow);
        sum += std::polar(window * float(Samples[size_t(i)]) / 32768, -6.2831853f * frequency * float(i) / float(Rate));
      }
      // The 1e-6 keeps the logarithm finite for silence. Heat then maps 0 dB to 1, -35 dB to 0.5,
      // and -70 dB or below to 0.
      const float level = 20 * std::log10(std::abs(sum) / (kWindow / 4) + 1e-6f);  // dB below full scale
      // Image rows run downwards, so row 0 (the lowest pitch) lands on the bottom row.
      image.Pixels[size_t(kWaveRows + kRows - 1 - row) * size_t(columns) + size_t(x)] = Heat((level + 70) / 70);
    }
  }
  return image;
}

bool WriteWaveFile(const std::string& FileName, std::span<const int16_t> Samples, int32_t Rate) {
  return WriteFileAtomically(FileName, [&](TDStream& s) {
           const uint32_t bytes = uint32_t(Samples.size() * 2);
           // A 44-byte header: RIFF size 36 + data bytes, a 16-byte fmt chunk, format 1 (PCM) with
           // one channel, the rate, rate * 2 bytes per second, 2-byte blocks of 16 bits, then the
           // data chunk size.
           int status = s.Write("RIFF", 4) | WriteUInt32(s, 36 + bytes) | s.Write("WAVEfmt ", 8) | WriteUInt32(s, 16) |
                        WriteUInt32(s, 1 | 1 << 16) | WriteUInt32(s, uint32_t(Rate)) | WriteUInt32(s, uint32_t(Rate) * 2) |
                        WriteUInt32(s, 2 | 16 << 16) | s.Write("data", 4) | WriteUInt32(s, bytes);
           // An empty sound writes only the header, with a data size of 0.
           if (!Samples.empty()) status |= s.Write(Samples.data(), int32_t(bytes));
           return status;
         }) == kStatusOk;
}
