// Materials: defaults, stages, and the stored record in its four forms,
// including damaged and short records.
#include <gtest/gtest.h>

#include <cstring>

#include "basics/memory_stream.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/material.h"
#include "platform/fake/fake_window_system.h"
#include "render/render_test_support.h"

namespace {

// Builds records byte by byte.
class TRecordWriter {
 public:
  // Appends raw bytes in host order, which is how Int and Single store their values.
  TRecordWriter& Bytes(const void* data, size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    Data.insert(Data.end(), bytes, bytes + count);
    return *this;
  }
  TRecordWriter& Tag(const char* tag) { return Bytes(tag, 4); }
  TRecordWriter& Name(const std::string& name) {
    // Writes a 32-byte field: the length in the first byte, then the characters, with the rest
    // left zero.
    uint8_t field[32] = {uint8_t(name.size())};
    std::memcpy(field + 1, name.data(), name.size());
    return Bytes(field, 32);
  }
  TRecordWriter& Int(int32_t value) { return Bytes(&value, 4); }
  TRecordWriter& Single(float value) { return Bytes(&value, 4); }
  TRecordWriter& Colors() {
    for (int i = 0; i < 12; ++i) Single(0.25f);
    return *this;
  }
  // A stage naming the texture, with fields 100, 101, ... of which count are stored.
  TRecordWriter& Stage(const std::string& texture, int count) {
    Name(texture);
    for (int i = 0; i < count; ++i) Int(100 + i);
    return *this;
  }

  std::vector<uint8_t> Data;
};

class MaterialTest : public testing::Test {
 protected:
  // The renderer has no graphics system; Rock is added so that stage names "rock" and "Rock"
  // resolve to a resource index.
  MaterialTest() : Resources(nullptr), Renderer(&Resources, nullptr, nullptr, Clock) {
    Rock = AddImage(Resources, "Rock", 1, 1, std::vector<uint32_t>{0xFFFFFFFF});
  }

  int Load(TMaterial& material, const std::vector<uint8_t>& bytes) {
    TMemoryDStream stream(bytes);
    return material.LoadFromStream(stream);
  }

  TFakeWindowSystem Clock;
  TResourceManager Resources;
  TDX8Renderer Renderer;
  int32_t Rock;
};

TEST_F(MaterialTest, NewMaterialHasOneDefaultStageAndAShortName) {
  // The 40-character name is cut to 31 characters, and the new material has exactly one stage,
  // with no texture.
  TMaterial material(std::string(40, 'm'), &Renderer);
  EXPECT_EQ(material.Name, std::string(31, 'm'));
  ASSERT_EQ(material.StageCount(), 1);
  EXPECT_EQ(material.Stages[0].Texture, -1);
  EXPECT_EQ(material.Stages[0].ColorOp, texture_op::Modulate2x);
  EXPECT_EQ(material.Diffuse.R, 0.5f);

  // Setting stage 3 grows the material to 4 stages; the stage set here has texture -1, while the
  // filled-in stage 2 has texture 0.
  material.SetStage(3, kDefaultMaterialStage);
  ASSERT_EQ(material.StageCount(), 4);
  EXPECT_EQ(material.Stages[2].Texture, 0);
  EXPECT_EQ(material.Stages[3].Texture, -1);
}

TEST_F(MaterialTest, RecordRoundTripFindsTexturesByName) {
  TMaterial material("Cliff", &Renderer);
  material.Ambient = {0.1f, 0.2f, 0.3f, 0.4f};
  material.Specular = {1, 0.5f, 0.25f, 0};
  material.Power = 12;
  TMaterialStage stage = kDefaultMaterialStage;
  stage.Texture = Rock;
  stage.TextureSlot = 7;
  stage.MipFilter = texture_filter::None;
  stage.TexCoordIndex = 0x0201;
  material.SetStage(1, stage);

  TMemoryDStream stream;
  ASSERT_EQ(material.SaveToStream(stream), 0);
  // One stage is 32 name bytes plus 14 four-byte fields (56 bytes), so 4 + 32 + 48 + 4 + 4 + 2 ×
  // 88 = 268 bytes.
  EXPECT_EQ(stream.Bytes().size(), 4 + 32 + 48 + 4 + 4 + 2 * (32 + 56u));
  EXPECT_EQ(std::memcmp(stream.Bytes().data(), "MT02", 4), 0);

  TMaterial copy("", &Renderer);
  ASSERT_EQ(Load(copy, stream.Bytes()), 0);
  EXPECT_EQ(copy.Name, "Cliff");
  EXPECT_EQ(copy.Ambient.B, 0.3f);
  EXPECT_EQ(copy.Specular.G, 0.5f);
  EXPECT_EQ(copy.Power, 12);
  ASSERT_EQ(copy.StageCount(), 2);
  EXPECT_EQ(copy.Stages[0].Texture, -1);
  EXPECT_EQ(copy.Stages[1].Texture, Rock);
  // The slot does not round-trip: loading looks the texture up by name and resets the slot to -1.
  EXPECT_EQ(copy.Stages[1].TextureSlot, -1);
  EXPECT_EQ(copy.Stages[1].MipFilter, texture_filter::None);
  EXPECT_EQ(copy.Stages[1].TexCoordIndex, 0x0201);
}

TEST_F(MaterialTest, OlderFormsFillWhatTheyDoNotStore) {
  struct TCase {
    const char* Tag;  // nullptr: the untagged form
    int StoredFields;
    bool HasPower;
  };
  // The untagged and MT00 forms lack the power value; the untagged form stores 11 stage fields,
  // MT00 and MT01 store 13, and MT02 stores 14.
  const TCase cases[] = {{nullptr, 11, false}, {"MT00", 13, false}, {"MT01", 13, true}, {"MT02", 14, true}};
  for (const TCase& c : cases) {
    TRecordWriter record;
    if (c.Tag) record.Tag(c.Tag);
    record.Name("Old").Colors();
    if (c.HasPower) record.Single(9);
    // The Int(1) is the stage count, and stage field k holds 100 + k.
    record.Int(1).Stage("rock", c.StoredFields);

    TMaterial material("", &Renderer);
    material.Power = 3;
    ASSERT_EQ(Load(material, record.Data), 0) << (c.Tag ? c.Tag : "untagged");
    EXPECT_EQ(material.Name, "Old");
    EXPECT_EQ(material.Power, c.HasPower ? 9 : 3);
    const TMaterialStage& stage = material.Stages[0];
    EXPECT_EQ(stage.Texture, Rock);  // resource names ignore case
    EXPECT_EQ(stage.TextureSlot, -1);
    // ColorOp comes from field 2 and MagFilter from field 10; fields 11 and 12 default to 2 when
    // absent, and field 13 defaults to 0.
    EXPECT_EQ(stage.ColorOp, 102);
    EXPECT_EQ(stage.MagFilter, 110);
    EXPECT_EQ(stage.MinFilter, c.StoredFields > 11 ? 111 : 2);
    EXPECT_EQ(stage.MipFilter, c.StoredFields > 11 ? 112 : 2);
    EXPECT_EQ(stage.TexCoordIndex, c.StoredFields > 13 ? 113 : 0);
  }
}

TEST_F(MaterialTest, UnknownTextureNamesDrawUntextured) {
  TRecordWriter record;
  // A texture name that no resource has, and an empty name, both leave the stage with texture -1.
  record.Tag("MT02").Name("Lost").Colors().Single(0).Int(2).Stage("Missing", 14).Stage("", 14);
  TMaterial material("", &Renderer);
  ASSERT_EQ(Load(material, record.Data), 0);
  EXPECT_EQ(material.Stages[0].Texture, -1);
  EXPECT_EQ(material.Stages[1].Texture, -1);
}

TEST_F(MaterialTest, DamagedRecordsFailWithTheReadStatus) {
  TMaterial source("Damaged", &Renderer);
  source.SetStage(1, kDefaultMaterialStage);
  TMemoryDStream stream;
  ASSERT_EQ(source.SaveToStream(stream), 0);
  const std::vector<uint8_t>& whole = stream.Bytes();
  // Every truncated prefix of a saved two-stage record, including the empty one, fails with
  // kStatusReadFailed.
  for (size_t length = 0; length < whole.size(); ++length) {
    TMaterial material("", &Renderer);
    EXPECT_EQ(Load(material, std::vector<uint8_t>(whole.begin(), whole.begin() + length)), kStatusReadFailed)
        << length;
  }

  // A negative count, a huge count, and a count of 2 with only one stage stored are each rejected
  // with kStatusReadFailed.
  for (int32_t count : {-1, 0x7FFFFFFF, 2}) {
    TRecordWriter record;
    record.Tag("MT02").Name("Counted").Colors().Single(0).Int(count).Stage("", 14);
    TMaterial material("", &Renderer);
    EXPECT_EQ(Load(material, record.Data), kStatusReadFailed) << count;
  }

  TRecordWriter badName;
  badName.Tag("MT02");
  std::vector<uint8_t> field(32, 'x');  // length byte above 31
  badName.Bytes(field.data(), field.size()).Colors().Single(0).Int(0);
  TMaterial material("", &Renderer);
  EXPECT_EQ(Load(material, badName.Data), kStatusReadFailed);
}

TEST_F(MaterialTest, FailedWritesReportTheWriteStatus) {
  TMaterial material("Full disk", &Renderer);
  // A one-stage record needs 180 bytes (4 + 32 + 48 + 4 + 4 + 88), so each of these limits cuts
  // the save short and it reports kStatusWriteFailed.
  for (size_t room : {0u, 40u, 100u}) {
    TMemoryDStream stream({}, room);
    EXPECT_EQ(material.SaveToStream(stream), kStatusWriteFailed) << room;
  }
}

}  // namespace
