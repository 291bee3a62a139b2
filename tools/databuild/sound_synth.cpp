// Oscillators, noise, a state-variable filter and envelopes.
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

#include "islands/island_noise.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A value swept exponentially from Start to End over Samples samples (then
// held), advanced one sample at a time without a power per sample.
class TSweep {
 public:
  TSweep(double Start, double End, double Samples)
      : Value_(Start), End_(End),
        Factor_(Start > 0 && End > 0 && Samples > 0 ? std::pow(End / Start, 1 / Samples) : 1),
        Step_(Start > 0 && End > 0 ? 0 : (End - Start) / std::max(1.0, Samples)), Left_(Samples) {}
  double Next() {
    const double value = Value_;
    if (Left_ > 0) {
      Value_ = Value_ * Factor_ + Step_;
      if (--Left_ <= 0) Value_ = End_;
    }
    return value;
  }

 private:
  double Value_, End_, Factor_, Step_, Left_;
};

// Topology-preserving state-variable filter (trapezoidal integration): stable
// while its cutoff moves every sample.
class TStateVariableFilter {
 public:
  // The coefficient follows the cutoff every few samples: a sweep moves too
  // little in between to be heard, and the tangent is the filter's main cost.
  double Run(double In, TFilterKind Kind, double Cutoff, double Q, double Rate) {
    if (Countdown_-- <= 0) {
      G_ = std::tan(3.141592653589793 * std::clamp(Cutoff, 10.0, Rate * 0.45) / Rate);
      Countdown_ = 15;
    }
    const double g = G_, k = 1 / std::max(Q, 0.1);
    const double high = (In - (k + g) * Band_ - Low_) / (1 + g * (g + k));
    const double band = g * high + Band_;
    const double low = g * band + Low_;
    Band_ = g * high + band;
    Low_ = g * band + low;
    switch (Kind) {
      case TFilterKind::LowPass: return low;
      case TFilterKind::HighPass: return high;
      case TFilterKind::BandPass: return band * k;
      case TFilterKind::None: break;
    }
    return In;
  }

 private:
  double Low_ = 0, Band_ = 0, G_ = 0;
  int32_t Countdown_ = 0;
};

// Attack, hold and a decay by 60 dB over Decay seconds, one sample at a time.
class TEnvelope {
 public:
  TEnvelope(const TSoundLayer& L, double Rate)
      : Delay_(int64_t(L.Delay * Rate)), Attack_(std::max<int64_t>(1, int64_t(L.Attack * Rate))),
        Hold_(int64_t(L.Hold * Rate)), Fall_(std::pow(10.0, -3 / (std::max(1e-3, double(L.Decay)) * Rate))) {}
  double Next() {
    const int64_t t = Sample_++ - Delay_;
    if (t < 0) return 0;
    if (t < Attack_) return double(t) / double(Attack_);
    if (t < Attack_ + Hold_) return 1;
    return Level_ *= Fall_;
  }
  bool Finished() const { return Sample_ > Delay_ + Attack_ + Hold_ && Level_ < 1e-5; }

 private:
  int64_t Delay_, Attack_, Hold_, Sample_ = 0;
  double Fall_, Level_ = 1;
};

void RenderLayer(const TSoundLayer& L, const TSoundRecipe& R, uint32_t Seed, std::vector<double>& Mix) {
  TIslandRandom random(Seed);
  TStateVariableFilter filter;
  TEnvelope envelope(L, R.SampleRate);
  const double rate = R.SampleRate, sweepSamples = std::max(1.0, (double(R.Length) - L.Delay) * rate);
  const size_t start = size_t(std::max(0.0, L.Delay * rate));
  TSweep pitch(L.StartFrequency, L.EndFrequency, sweepSamples), cutoff(L.StartCutoff, L.EndCutoff, sweepSamples);
  double phase = 0, brown = 0;
  std::vector<double> partialPhases(L.Partials.size(), 0);
  for (size_t i = 0; i < Mix.size() && !envelope.Finished(); ++i) {
    const double level = envelope.Next();
    if (i < start) continue;
    const double time = double(i) / rate, progress = double(i - start) / sweepSamples;
    const double vibrato = L.VibratoDepth > 0 ? 1 + L.VibratoDepth * std::sin(kTwoPi * L.VibratoRate * time) : 1;
    phase += pitch.Next() * vibrato / rate;
    phase -= std::floor(phase);
    double value = 0;
    switch (L.Source) {
      case TWaveSource::WhiteNoise: value = random.Unit() * 2 - 1; break;
      case TWaveSource::BrownNoise:
        brown = std::clamp(brown * 0.995 + (random.Unit() * 2 - 1) * 0.08, -1.0, 1.0);
        value = brown * 3;
        break;
      case TWaveSource::Sine: value = std::sin(kTwoPi * phase); break;
      case TWaveSource::Saw: value = 2 * phase - 1; break;
      case TWaveSource::Square: value = phase < 0.5 ? 1 : -1; break;
      case TWaveSource::Partials:
        // Higher partials are quieter and die away sooner, as in struck metal.
        for (size_t p = 0; p < L.Partials.size(); ++p) {
          partialPhases[p] += L.Partials[p] * vibrato / rate;
          partialPhases[p] -= std::floor(partialPhases[p]);
          const double weight = std::pow(0.7, double(p)) * std::exp(-double(p) * 3 * std::min(1.0, progress));
          value += weight * std::sin(kTwoPi * partialPhases[p]);
        }
        break;
      case TWaveSource::Crackle: value = random.Unit() < L.Density / rate ? (random.Unit() * 2 - 1) * 4 : 0; break;
    }
    Mix[i] += L.Gain * level * filter.Run(value, L.Filter, cutoff.Next(), L.Resonance, rate);
  }
}

}  // namespace

std::vector<int16_t> SynthesizeSound(const TSoundRecipe& Recipe) {
  const size_t count = size_t(std::max(1.0f, Recipe.Length * float(Recipe.SampleRate)));
  std::vector<double> mix(count, 0);
  for (size_t i = 0; i < Recipe.Layers.size(); ++i) RenderLayer(Recipe.Layers[i], Recipe, Recipe.Seed * 977 + uint32_t(i), mix);

  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  const double scale = peak > 0 ? 1.0 / peak : 0;
  const size_t fade = std::min(count, size_t(Recipe.SampleRate / 100));
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    // A soft knee keeps the loudest peaks round instead of clipped.
    double v = std::tanh(mix[i] * scale * 1.3) / std::tanh(1.3) * Recipe.Peak;
    if (i >= count - fade) v *= double(count - i) / double(fade);
    samples[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  return samples;
}
