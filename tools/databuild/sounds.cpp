// Sound entries: recipes read from the source, synthesised and listed.
#include "sounds.h"

#include "build_error.h"
#include "engine/world/json_fields.h"
#include "math/audio_format.h"
#include "name_table.h"
#include "resource_set.h"
#include "sound_synth.h"
#include "source_files.h"

namespace {

// An absent or empty member gives Default. A name not in the table fails with the member's path,
// so a misspelt source or filter stops the build instead of falling back.
template <typename TValue, size_t N>
TValue Named(const TNameTable<TValue, N>& Names, const TSourceObject& S, std::string_view Member, TValue Default) {
  const std::string name = S.Text(Member, "");
  if (name.empty()) return Default;
  if (const TValue* value = FindNamed(Names, name)) return *value;
  throw EBuildError(S.PathOf(Member) + ": unknown \"" + name + "\"");
}

// A member that is either one number or a [start, end] pair.
void ReadRange(const TSourceObject& S, std::string_view Member, float& Start, float& End) {
  // An absent member leaves Start and End as they were, so the layer's defaults stand.
  const TJsonValue* value = S.Member(Member);
  if (!value) return;
  // Only an array of exactly two elements is a sweep. Anything else goes to JsonSingle as one
  // number, which sets both ends, so a constant value sweeps nowhere.
  if (value->IsArray() && value->Elements().size() == 2) {
    Start = JsonSingle(value->Elements()[0], S.PathOf(Member) + "[0]");
    End = JsonSingle(value->Elements()[1], S.PathOf(Member) + "[1]");
  } else {
    Start = End = JsonSingle(*value, S.PathOf(Member));
  }
}

TSoundLayer ReadLayer(const TSourceObject& S) {
  // The names the source may use for "source"; an absent "source" keeps white noise.
  static constexpr TNameTable<TWaveSource, 7> kSources{{
      {"noise", TWaveSource::WhiteNoise},
      {"brown", TWaveSource::BrownNoise},
      {"sine", TWaveSource::Sine},
      {"saw", TWaveSource::Saw},
      {"square", TWaveSource::Square},
      {"partials", TWaveSource::Partials},
      {"crackle", TWaveSource::Crackle},
  }};
  static constexpr TNameTable<TFilterKind, 4> kFilters{{
      {"none", TFilterKind::None},
      {"lowpass", TFilterKind::LowPass},
      {"highpass", TFilterKind::HighPass},
      {"bandpass", TFilterKind::BandPass},
  }};
  // Every member read below is optional and falls back to the TSoundLayer default.
  TSoundLayer layer;
  layer.Source = Named(kSources, S, "source", layer.Source);
  ReadRange(S, "frequency", layer.StartFrequency, layer.EndFrequency);
  // Each element is a frequency in Hz. A bad element is reported with the path of the whole array,
  // not of the element.
  for (size_t i = 0; i < S.Array("partials").size(); ++i)
    layer.Partials.push_back(JsonSingle(S.Array("partials")[i], S.PathOf("partials")));
  layer.VibratoRate = S.Number("vibratoRate", layer.VibratoRate);
  layer.VibratoDepth = S.Number("vibratoDepth", layer.VibratoDepth);
  layer.Density = S.Number("density", layer.Density);
  layer.Filter = Named(kFilters, S, "filter", layer.Filter);
  ReadRange(S, "cutoff", layer.StartCutoff, layer.EndCutoff);
  layer.Resonance = S.Number("q", layer.Resonance);
  layer.Delay = S.Number("delay", layer.Delay);
  layer.Attack = S.Number("attack", layer.Attack);
  layer.Hold = S.Number("hold", layer.Hold);
  layer.Decay = S.Number("decay", layer.Decay);
  layer.Gain = S.Number("gain", layer.Gain);
  return layer;
}

}  // namespace

// For each entry: read and check the recipe, read its layers, check the name is new, synthesise,
// then add the audio resource and hand the samples to the preview. A failure throws before the
// entry's resource is added.
std::vector<TSoundRecord> BuildSounds(const TSourceObject& Source, TResourceSet& Resources, const TSoundPreviewSink& Preview) {
  std::vector<TSoundRecord> records;
  const std::vector<TJsonValue>& entries = Source.Array("sounds");
  for (size_t i = 0; i < entries.size(); ++i) {
    const TSourceObject entry(entries[i], Source.PathOf("sounds") + "[" + std::to_string(i) + "]");
    TSoundRecipe recipe;
    recipe.SampleRate = entry.Int("rate", recipe.SampleRate);
    recipe.Length = entry.Number("length", recipe.Length);
    // The default seed is the entry's index + 1, so unseeded entries still differ. SynthesizeSound
    // derives each layer's seed from this one.
    recipe.Seed = uint32_t(entry.Int("seed", int32_t(i) + 1));
    recipe.Peak = entry.Number("peak", recipe.Peak);
    // Checked before the layers are read; the limits cap a sound at 10 * 65535 = 655350 samples.
    if (recipe.SampleRate < 8000 || recipe.SampleRate > 65535 || recipe.Length <= 0 || recipe.Length > 10)
      throw EBuildError(entry.Path() + ": needs a rate of 8000 to 65535 Hz and a length up to 10 seconds");
    // No layers is allowed: the mix stays zero, the scale is 0 and the sound is silence.
    const std::vector<TJsonValue>& layers = entry.Array("layers");
    for (size_t l = 0; l < layers.size(); ++l)
      recipe.Layers.push_back(ReadLayer(TSourceObject(layers[l], entry.PathOf("layers") + "[" + std::to_string(l) + "]")));

    TSoundRecord record;
    record.Name = entry.RequiredText("name");
    // Each name is compared with every earlier record, so the second entry with a name is the one
    // reported.
    for (const TSoundRecord& earlier : records)
      if (earlier.Name == record.Name) throw EBuildError(entry.PathOf("name") + ": \"" + record.Name + "\" is listed twice");
    record.ResourceName = entry.RequiredText("resource");
    record.Looping = entry.Bool("looping", false) ? 1 : 0;
    record.Volume = entry.Number("volume", 1);
    // The record plays at the recipe's sample rate, matching the format of the audio resource.
    record.Frequency = recipe.SampleRate;
    const std::vector<int16_t> samples = SynthesizeSound(recipe);
    Resources.AddAudio(record.ResourceName, MakeAudioFormat(uint32_t(recipe.SampleRate), 16, 1), samples);
    // An empty Preview function is skipped.
    if (Preview) Preview(record.Name, samples, recipe.SampleRate);
    records.push_back(std::move(record));
  }
  return records;
}
