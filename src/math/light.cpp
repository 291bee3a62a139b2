// Light construction and the byte form of the light record.
#include "math/light.h"

#include <bit>
#include <type_traits>

#include "basics/byte_order.h"

namespace {

// Every field of TLight is a 32-bit word, so the record is 30 little-endian words.
constexpr size_t kLightWords = kLightRecordSize / 4;
static_assert(std::is_trivially_copyable_v<TLight>);

}  // namespace

void MakeLight(int32_t Kind, const TVector3& V, TLight& Light, float R, float G, float B, float Range) {
  Light.Kind = Kind;
  Light.Diffuse = {R, G, B, 0};
  Light.Specular = {0.5f, 0.5f, 0.5f, 1};
  Light.Ambient = {0, 0, 0, 0};
  Light.Position = V;
  Light.Direction = V;
  Light.Range = Range;
  Light.Falloff = 1;
  Light.Attenuation0 = 0;
  Light.Attenuation1 = 0;
  Light.Attenuation2 = Range != 0 ? 1 / (Range * Range) : 0;
  Light.Enabled = 1;
}

TLight LightFromBytes(const TLightRecord& Bytes) {
  std::array<uint32_t, kLightWords> words;
  for (size_t i = 0; i < kLightWords; ++i) words[i] = LoadLE32(&Bytes[i * 4]);
  return std::bit_cast<TLight>(words);
}

TLightRecord LightToBytes(const TLight& Light) {
  const auto words = std::bit_cast<std::array<uint32_t, kLightWords>>(Light);
  TLightRecord bytes;
  for (size_t i = 0; i < kLightWords; ++i) StoreLE32(&bytes[i * 4], words[i]);
  return bytes;
}
