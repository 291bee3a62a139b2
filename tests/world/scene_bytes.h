// Scene and item files written byte by byte, as stored scenes lay them out,
// so that the readers are checked against the layout rather than against
// the engine's own writer. Each writer returns the offset it wrote at.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

struct TSceneBytes {
  std::vector<uint8_t> Data;

  size_t Here() const { return Data.size(); }
  size_t Raw(const void* bytes, size_t count) {
    const size_t at = Here();
    const auto* first = static_cast<const uint8_t*>(bytes);
    Data.insert(Data.end(), first, first + count);
    return at;
  }
  size_t Tag(std::string_view tag) { return Raw(tag.data(), 4); }
  size_t Byte(uint8_t value) { return Raw(&value, 1); }
  size_t UInt32(uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return Raw(bytes, 4);
  }
  size_t Int32(int32_t value) { return UInt32(uint32_t(value)); }
  size_t Single(float value) { return UInt32(std::bit_cast<uint32_t>(value)); }
  size_t Singles(std::initializer_list<float> values) {
    const size_t at = Here();
    for (float value : values) Single(value);
    return at;
  }
  size_t Zeros(size_t count) {
    const size_t at = Here();
    Data.resize(Data.size() + count, 0);
    return at;
  }
  // A 32-byte name field: length byte, characters, padding.
  size_t Name(std::string_view name) {
    const size_t at = Byte(uint8_t(name.size()));
    Raw(name.data(), name.size());
    Zeros(31 - name.size());
    return at;
  }
  void PutInt32(size_t at, int32_t value) {
    const uint32_t word = uint32_t(value);
    for (int i = 0; i < 4; ++i) Data[at + size_t(i)] = uint8_t(word >> (8 * i));
  }

  // The "VSD3"/"VSD2" header up to the light count, with the two fog values as stored.
  void SceneHeader(std::string_view tag, float fogFirst, float fogSecond) {
    Tag(tag);
    Int32(47);
    Singles({fogFirst, fogSecond});
    Int32(1);            // fog mode
    UInt32(0xFF808080);  // fog colour
    UInt32(0x00604020);  // ambient, renderer order
    Int32(3);            // fill mode
    Int32(2);            // shade mode
    Int32(1);            // specular mode
    Byte(1);
    UInt32(0xFF000010);  // clear colour
    Byte(1);
    Single(1);
    Byte(0);
    Int32(0);
    Singles({10, 131072, 1.5f, 1});  // near, far, field of view, aspect factor
    Int32(30);                       // tick length
    Singles({0, -0.5f, 0});          // gravity
  }

  struct TItemOffsets {
    size_t ChildCount, PassCount, VolumeCount, PropertyCount;
  };
  // An item record up to its property count, with one default pass and one
  // sphere; the caller writes the property block and the children.
  TItemOffsets ItemHead(std::string_view tag, std::string_view className, std::string_view name, int32_t children) {
    TItemOffsets offsets{};
    const bool v5 = tag == "AD05", v7 = tag == "AD07";
    Tag(tag);
    Name(className);
    Name(name);
    if (!v5) Int32(ItemFlags);
    Singles({1, 1, 1});
    Singles({10, 20, 30});
    if (v7)
      Singles({1, 0, 0, 0});
    else
      Singles({0.1f, 0.2f, 0.3f});  // old angles
    Zeros(48);                      // footprint
    offsets.ChildCount = Int32(children);
    Name("");
    Name("");
    offsets.PassCount = Int32(1);
    Int32(2);  // source blend
    Int32(1);  // destination blend
    Byte(1);   // fog
    Byte(1);   // depth write
    Int32(3);  // depth test
    Int32(7);  // alpha test off
    Int32(0);
    Name("Default");
    offsets.VolumeCount = Int32(1);
    Int32(1);
    Singles({0, 1, 0});
    Singles({2, 2, 2});
    offsets.PropertyCount = Here();
    return offsets;
  }
  int32_t ItemFlags = 3;  // written by "AD06" and "AD07"
};
