// Sound synthesis for the data set's effects: each sound is a sum of layers
// (noise of three colours, tones, inharmonic partials, crackle), each with a
// pitch sweep, a swept resonant filter and an attack-hold-decay envelope.
#pragma once

#include <cstdint>
#include <vector>

enum class TWaveSource { WhiteNoise, BrownNoise, Sine, Saw, Square, Partials, Crackle };
enum class TFilterKind { None, LowPass, HighPass, BandPass };

struct TSoundLayer {
  TWaveSource Source = TWaveSource::WhiteNoise;
  float StartFrequency = 440, EndFrequency = 440;  // Hz, swept exponentially over the layer
  std::vector<float> Partials;                     // Hz, for TWaveSource::Partials
  float VibratoRate = 0, VibratoDepth = 0;         // Hz, share of the frequency
  float Density = 200;                             // crackle impulses per second
  TFilterKind Filter = TFilterKind::None;
  float StartCutoff = 1000, EndCutoff = 1000;      // Hz, swept exponentially
  float Resonance = 0.707f;                        // the filter's Q
  float Delay = 0, Attack = 0.005f, Hold = 0;      // seconds
  float Decay = 0.5f;                              // seconds to fall by 60 dB
  float Gain = 1;
};

struct TSoundRecipe {
  int32_t SampleRate = 44100;
  float Length = 1;  // seconds
  uint32_t Seed = 1;
  float Peak = 0.9f;  // the loudest sample after normalising, share of full scale
  std::vector<TSoundLayer> Layers;
};

// The mixed, normalised and gently limited sound as 16-bit samples, with a
// short fade at the end so it never stops with a click.
std::vector<int16_t> SynthesizeSound(const TSoundRecipe& Recipe);
