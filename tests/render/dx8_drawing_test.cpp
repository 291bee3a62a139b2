// The back end's translations, textures, streams, materials and draw calls on
// the recording fake.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/render_streams.h"
#include "render/fake_renderer_fixture.h"
#include "render/render_test_support.h"

namespace {

// Casts an enum or integer to uint32_t, so device enum constants compare directly with the
// uint32_t values that the fake device records.
constexpr uint32_t U(auto value) { return static_cast<uint32_t>(value); }

class DX8DrawingTest : public FakeRendererTest {
 protected:
  void Start() { ASSERT_EQ(StartWindowed(), start_result::Ok); }
};

// Checks the codes the renderer packs vertex formats into, two entries of the PrimitiveTypes
// table, and the bit counts that FormatBits reports.
TEST_F(DX8DrawingTest, VertexFormatCodes) {
  struct TCase {
    TVertexFormat Format;
    uint32_t Code;
  };
  const TCase cases[] = {
      {MakeVertexFormat(false, true, false, false, 1, 2), 0x118},  // blend weights replace the position
      {MakeVertexFormat(false, true, false, false, 1, 0), 0x112},
      {MakeVertexFormat(false, false, true, false, 1, 0), 0x142},
      {MakeVertexFormat(true, false, true, true, 2, 0), 0x2C4},
      {MakeVertexFormat(false, false, false, false, 0, 5), 0x00E},
  };
  // Streaming c.Format into the failure message names which case failed.
  for (const TCase& c : cases) EXPECT_EQ(Renderer->VertexFormatCode(c.Format), c.Code) << c.Format;
  EXPECT_EQ(PrimitiveTypes[primitive_kind::TriangleList], 4);
  EXPECT_EQ(PrimitiveTypes[8], 6);
  EXPECT_EQ(Renderer->FormatBits(U(TDeviceFormat::A1R5G5B5)), 16);
  // A depth format reports zero bits here, while the 16-bit colour format reports 16.
  EXPECT_EQ(Renderer->FormatBits(U(TDeviceFormat::D16)), 0);
}

TEST_F(DX8DrawingTest, BlendAlphaTestAndFogStates) {
  Start();
  Renderer->SetBlend(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha);
  EXPECT_EQ(Get(TRenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(Get(TRenderState::SrcBlend), U(TBlend::SrcAlpha));
  EXPECT_EQ(Get(TRenderState::DestBlend), U(TBlend::InvSrcAlpha));
  // A One/Zero pair turns blending off entirely rather than writing those factors with blending
  // enabled.
  Renderer->SetBlend(blend_factor::One, blend_factor::Zero);
  EXPECT_EQ(Get(TRenderState::AlphaBlendEnable), 0u);

  Renderer->SetAlphaTest(128, compare_func::Greater);
  EXPECT_EQ(Get(TRenderState::AlphaTestEnable), 1u);
  EXPECT_EQ(Get(TRenderState::AlphaFunc), U(TCompare::Greater));
  // An Always comparison switches the alpha test off, but the reference value is still written,
  // which is why AlphaRef reads 7.
  Renderer->SetAlphaTest(7, compare_func::Always);
  EXPECT_EQ(Get(TRenderState::AlphaTestEnable), 0u);
  EXPECT_EQ(Get(TRenderState::AlphaRef), 7u);

  // Table fog becomes linear table fog with vertex fog off, and LinearRange instead turns on range
  // fog with linear vertex fog.
  Renderer->SetFog(fog_mode::Table, 0xFF102030, 5, 50);
  EXPECT_EQ(Get(TRenderState::FogTableMode), U(TFogMode::Linear));
  EXPECT_EQ(Get(TRenderState::FogVertexMode), U(TFogMode::None));
  EXPECT_EQ(Get(TRenderState::FogColor), 0xFF102030u);
  Renderer->SetFog(fog_mode::LinearRange, 0, 5, 50);
  EXPECT_EQ(Get(TRenderState::RangeFogEnable), 1u);
  EXPECT_EQ(Get(TRenderState::FogVertexMode), U(TFogMode::Linear));

  // A pass fogs only while the renderer's fog is on.
  TRenderPass pass;
  // The same pass is applied once with fog on and once with fog off, so FogEnable follows the
  // renderer's current fog setting at each ApplyPass.
  pass.Material = Renderer->FindMaterial("Default");
  Renderer->ApplyPass(pass);
  EXPECT_EQ(Get(TRenderState::FogEnable), 1u);
  EXPECT_EQ(Get(TRenderState::ZFunc), U(TCompare::LessEqual));
  Renderer->SetFog(fog_mode::Off, 0, 0, 0);
  Renderer->ApplyPass(pass);
  EXPECT_EQ(Get(TRenderState::FogEnable), 0u);
}

TEST_F(DX8DrawingTest, TexturesAreCutToTheDeviceLimitsWithTheirMipLevels) {
  // A 256x64 image on a device capped at 128 is halved to 128x32, which gives 8 levels: 128x32,
  // 64x16, 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1.
  System->Script.Caps.MaxTextureWidth = System->Script.Caps.MaxTextureHeight = 128;
  Start();
  // Columns alternate between two colours, so the 128-wide level shows the even ones.
  std::vector<uint32_t> pixels(256 * 64);
  // Each row is 256 words wide, so i % 256 is the column and the colour alternates by column.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 256) % 2 == 0 ? 0xFF0000FF : 0xFFFF0000;
  const int32_t image = AddImage(Resources, "Wide", 256, 64, pixels);

  // The first texture loaded takes slot 0, and the return value is that slot index.
  ASSERT_EQ(Renderer->LoadTexture(image, -1), 0);
  const TTextureSlot& slot = Renderer->Textures[0];
  EXPECT_EQ(slot.Width, 128);
  EXPECT_EQ(slot.Height, 32);
  EXPECT_EQ(slot.Levels, 8);  // 128x32 down to 1x1
  EXPECT_EQ(slot.Format, pixel_format::A8R8G8B8);
  EXPECT_EQ(Resources.GetState(image), kResourceInTexture);
  const TDeviceTexture* texture = Device().Resources().FindTexture(TTextureId(slot.Texture));
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->Levels.size(), 8u);
  uint32_t texel;
  // Byte offset 4 in level 0 is texel x = 1, which the halving takes from source column 2, an even
  // column.
  std::memcpy(&texel, texture->Levels[0].Bits.data() + 4, 4);
  EXPECT_EQ(texel, 0xFF0000FFu);

  // The same resource again keeps its slot and makes no second texture.
  EXPECT_EQ(Renderer->LoadTexture(image, -1), 0);
  // Only one CreateTexture call is recorded in total, so the repeated load reused the existing
  // device texture.
  EXPECT_EQ(CallsStartingWith("CreateTexture").size(), 1u);
}

TEST_F(DX8DrawingTest, SquareOnlyDevicesGetTheImageStretchedToASquare) {
  // On a square-only device the 4x2 image becomes 4x4, with 3 levels (4, 2 and 1).
  System->Script.Caps.TextureCaps = TDeviceCaps::TextureSquareOnly;
  Start();
  const int32_t image = AddImage(Resources, "Strip", 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(Renderer->LoadTexture(image, -1), 0);
  EXPECT_EQ(Renderer->Textures[0].Width, 4);
  EXPECT_EQ(Renderer->Textures[0].Height, 4);
  const TDeviceTexture* texture = Device().Resources().FindTexture(TTextureId(Renderer->Textures[0].Texture));
  ASSERT_EQ(texture->Levels.size(), 3u);
  const TTextureLevel& level = texture->Levels[0];
  uint32_t rows[4];
  // Each read takes texel x = 1 of one row, Pitch bytes apart; source rows 1,2,3,4 and 5,6,7,8 are
  // each doubled, so the rows read 2, 2, 6, 6.
  for (uint32_t y = 0; y < 4; ++y) std::memcpy(&rows[y], level.Bits.data() + y * level.Pitch + 4, 4);
  EXPECT_EQ(rows[0], 2u);
  EXPECT_EQ(rows[1], 2u);
  EXPECT_EQ(rows[2], 6u);
  EXPECT_EQ(rows[3], 6u);
}

// The three-byte image is expanded to X8R8G8B8.
TEST_F(DX8DrawingTest, TexturesTakeASupportedFormatAndFailCleanly) {
  Start();
  // An engine-only three-byte format goes to the first supported entry of its row.
  const int32_t rgb = AddImage(Resources, "Rgb", 2, 1, pixel_format::B8G8R8, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
  ASSERT_EQ(Renderer->LoadTexture(rgb, -1), 0);
  EXPECT_EQ(Renderer->Textures[0].Format, pixel_format::X8R8G8B8);
  const TDeviceTexture* texture = Device().Resources().FindTexture(TTextureId(Renderer->Textures[0].Texture));
  uint32_t texel;
  std::memcpy(&texel, texture->Levels[0].Bits.data(), 4);
  // The bytes 11 22 33 read as a little-endian word give 0x332211 in the low 24 bits; the mask
  // drops the fourth byte, whose value is not checked.
  EXPECT_EQ(texel & 0xFFFFFF, 0x332211u);

  // A 4x4 A8R8G8B8 image needs 64 bytes, but this payload has only 3.
  const int32_t shortPayload = AddImage(Resources, "Short", 4, 4, pixel_format::A8R8G8B8, {1, 2, 3});
  // An index of -1, the short payload, and Count(), which is one past the last index, all make
  // LoadTexture return -1.
  for (int32_t resource : {-1, shortPayload, Resources.Count()}) EXPECT_EQ(Renderer->LoadTexture(resource, -1), -1);
  System->Script.FailTextureCreation = true;
  const int32_t other = AddImage(Resources, "Other", 1, 1, std::vector<uint32_t>{0xFFFFFFFF});
  // With texture creation failing, the load returns -1 and TextureCount stays 1, so a failed load
  // leaves no slot behind.
  EXPECT_EQ(Renderer->LoadTexture(other, -1), -1);
  EXPECT_EQ(Renderer->TextureCount(), 1);
}

TEST_F(DX8DrawingTest, UpdateTextureRewritesTheRectangleOnEveryLevel) {
  Start();
  const int32_t image = AddImage(Resources, "Canvas", 4, 4, std::vector<uint32_t>(16, 0xFF000000));
  ASSERT_EQ(Renderer->LoadTexture(image, -1), 0);
  std::vector<uint32_t> update(16, 0xFFFFFFFF);
  // Level 0 is written at (3,3) and untouched at (1,1); the rectangle is scaled down per level, so
  // level 1 changes (1,1) but not (0,0), and the 1x1 level changes its only texel.
  ASSERT_TRUE(Renderer->UpdateTexture(update.data(), 0, {2, 2, 3, 3}));
  const TDeviceTexture* texture = Device().Resources().FindTexture(TTextureId(Renderer->Textures[0].Texture));
  auto texel = [&](size_t level, uint32_t x, uint32_t y) {
    uint32_t value;
    const TTextureLevel& l = texture->Levels[level];
    std::memcpy(&value, l.Bits.data() + y * l.Pitch + x * 4, 4);
    return value;
  };
  EXPECT_EQ(texel(0, 3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(texel(0, 1, 1), 0xFF000000u);
  EXPECT_EQ(texel(1, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(texel(1, 0, 0), 0xFF000000u);
  EXPECT_EQ(texel(2, 0, 0), 0xFFFFFFFFu);
  // Slot 5 was never loaded, so the update returns false.
  EXPECT_FALSE(Renderer->UpdateTexture(update.data(), 5, {0, 0, 1, 1}));
}

TEST_F(DX8DrawingTest, MaterialsSetTheirStagesAndEndTheCascade) {
  Start();
  const int32_t image = AddImage(Resources, "Stone", 2, 2, std::vector<uint32_t>(4, 0xFF808080));
  TMaterial material("Stone", Renderer.get());
  material.Diffuse = {0.25f, 0.5f, 0.75f, 1};
  TMaterialStage textured = kDefaultMaterialStage;
  textured.Texture = image;
  textured.TextureSlot = Renderer->LoadTexture(image, -1);
  textured.AddressMode = texture_address::Clamp;
  textured.MagFilter = texture_filter::Point;
  textured.TexCoordIndex = texcoord_gen::CameraSpaceReflection << 8 | 1;
  material.SetStage(0, textured);
  TMaterialStage plain = kDefaultMaterialStage;
  plain.ColorOp = texture_op::Modulate;
  plain.ColorArg1 = texture_arg::Current;
  material.SetStage(1, plain);

  Renderer->ApplyMaterial(material);
  const TDeviceStates& states = Device().States();
  EXPECT_EQ(states.Material.Diffuse.B, 0.75f);
  EXPECT_EQ(states.Textures[0], TTextureId(Renderer->Textures[0].Texture));
  EXPECT_EQ(Get(0, TTextureStageState::AddressU), U(TTextureAddress::Clamp));
  EXPECT_EQ(Get(0, TTextureStageState::MagFilter), U(TTextureFilter::Point));
  // Stage 0 keeps the default stage's Modulate2x colour operation.
  EXPECT_EQ(Get(0, TTextureStageState::ColorOp), U(TTextureOp::Modulate2x));
  EXPECT_EQ(Get(0, TTextureStageState::TexCoordIndex), TexCoordGen::CameraSpaceReflection | 1);
  EXPECT_EQ(states.Textures[1], TTextureId::None);
  EXPECT_EQ(Get(1, TTextureStageState::ColorOp), U(TTextureOp::Modulate));
  EXPECT_EQ(Get(1, TTextureStageState::ColorArg1), U(texture_arg::Current));
  // Stage 2 lies past the material's two stages, so both its colour and alpha operations are
  // disabled, which ends the cascade there.
  EXPECT_EQ(Get(2, TTextureStageState::ColorOp), U(TTextureOp::Disable));
  EXPECT_EQ(Get(2, TTextureStageState::AlphaOp), U(TTextureOp::Disable));
  EXPECT_EQ(Get(TRenderState::FillMode), U(TFillMode::Solid));

  // With TexturesEnabled false, ApplyMaterial leaves stage 0 unbound even though the material
  // names a texture, while the fill mode is still applied.
  Renderer->TexturesEnabled = false;
  material.FillMode = fill_mode::Wireframe;
  Renderer->ApplyMaterial(material);
  EXPECT_EQ(states.Textures[0], TTextureId::None);
  EXPECT_EQ(Get(TRenderState::FillMode), U(TFillMode::Wireframe));
}

TEST_F(DX8DrawingTest, StreamsRefuseBadIndexSizesAndFailedBuffers) {
  Start();
  TRenderStreams& streams = *Renderer->Streams;
  // An index size of 3 is refused with -1.
  EXPECT_EQ(streams.AddStream(1024, 256, 0, 3, false), -1);
  System->Script.FailBufferCreation = true;
  // A failed buffer creation also returns -1 and adds no stream, so Count stays 0.
  EXPECT_EQ(streams.AddStream(1024, 256, 0, 2, false), -1);
  EXPECT_EQ(streams.Count(), 0);
  System->Script.FailBufferCreation = false;

  const TVertexFormat format = MakeVertexFormat(false, false, true, false, 0, 0);
  ASSERT_EQ(streams.AddStream(1024, 0, format, 2, true), 0);
  EXPECT_EQ(streams.Items[0].Stride, 16);
  // Write-only usage for a static stream, the diffuse-only vertex format, the default pool.
  EXPECT_TRUE(CallsStartingWith("CreateVertexBuffer").back().starts_with("CreateVertexBuffer 1024 8 66 0 "));
  EXPECT_TRUE(CallsStartingWith("CreateIndexBuffer").empty());
  const uint8_t bytes[16] = {1, 2, 3};
  // The write of 16 bytes at offset 32 fits within the 1024-byte buffer, but at offset 1020 it
  // would end at 1036, past the end, so it fails.
  EXPECT_TRUE(streams.WriteVertices(0, bytes, 16, 32));
  EXPECT_FALSE(streams.WriteIndices(0, bytes, 16, 0));
  EXPECT_FALSE(streams.WriteVertices(0, bytes, 16, 1020));

  // ResizeStream replaces the sizes and the index size of stream 0 in place and returns that
  // stream's index.
  EXPECT_EQ(streams.ResizeStream(0, 2048, 512, 4, false), 0);
  EXPECT_EQ(streams.Items[0].IndexSize, 4);
  EXPECT_NE(streams.LockIndices(0, 0, lock_mode::Discard, 0), nullptr);
  // The written range {8, 24} reaches the device as start 8 and length 16.
  streams.UnlockIndices(0, {8, 24});
  EXPECT_TRUE(CallsStartingWith("Lock").back().ends_with(" 0 0 " + std::to_string(DeviceLock::Discard)));
  // The device hears which bytes of the lock were written.
  EXPECT_TRUE(CallsStartingWith("UnlockWritten").back().ends_with(" 8 16"));
  // Stream 1 does not exist, so the resize is refused.
  EXPECT_EQ(streams.ResizeStream(1, 2048, 512, 2, false), -1);
}

TEST_F(DX8DrawingTest, MeshesDrawTheirBatchesFromTheSelectedStream) {
  Start();
  const TVertexFormat format = MakeVertexFormat(false, true, true, false, 1, 0);
  // The buffers hold 64 vertices of the 36-byte stride and 64 two-byte indices.
  ASSERT_EQ(Renderer->Streams->AddStream(36 * 64, 2 * 64, format, 2, false), 0);
  Renderer->SelectStream(0);
  EXPECT_EQ(Device().States().StreamStride, 36u);
  EXPECT_EQ(Get(TRenderState::Lighting), 1u);
  EXPECT_EQ(Get(TRenderState::DiffuseMaterialSource), U(TMaterialSource::Color1));

  TRenderMesh mesh;
  mesh.VertexStart = 4;
  mesh.IndexStart = 6;
  mesh.PrimitiveType = PrimitiveTypes[primitive_kind::TriangleList];
  mesh.PrimitiveCount = 2;
  mesh.VertexCount = 12;
  mesh.IndexCount = 6;
  mesh.VertexRange = 4;
  mesh.BatchCount = 3;
  mesh.BatchVertexStep = 4;
  // The recorded calls are cleared so that only the calls made by DrawMesh are counted.
  System->Script.Calls.clear();
  Renderer->DrawMesh(mesh);
  const std::vector<std::string> indices = CallsStartingWith("SetIndices");
  ASSERT_EQ(indices.size(), 3u);
  // Three batches 4 vertices apart are drawn, and the recorded SetIndices calls end with 12 for
  // the first batch and 4 for the third, that is VertexStart plus 2 steps and plus 0 steps of 4.
  EXPECT_TRUE(indices[0].ends_with(" 12"));
  EXPECT_TRUE(indices[2].ends_with(" 4"));
  // All three indexed draws carry identical arguments, so the per-batch offset shows only in the
  // SetIndices calls.
  EXPECT_EQ(CallsStartingWith("DrawIndexedPrimitive 4 0 4 6 2").size(), 3u);

  // With IndexCount 0 the mesh is drawn with non-indexed DrawPrimitive calls, one per batch.
  mesh.IndexCount = 0;
  mesh.BatchCount = 2;
  System->Script.Calls.clear();
  Renderer->DrawMesh(mesh);
  EXPECT_EQ(CallsStartingWith("DrawPrimitive 4 4 2").size(), 2u);

  // With VertexCount 0, DrawMesh issues no draw call at all.
  mesh.VertexCount = 0;
  System->Script.Calls.clear();
  Renderer->DrawMesh(mesh);
  EXPECT_TRUE(CallsStartingWith("Draw").empty());
}

}  // namespace
