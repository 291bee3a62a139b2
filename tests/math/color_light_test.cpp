// Packed colour orders and the light record's byte layout.
#include <gtest/gtest.h>

#include "basics/byte_order.h"
#include "math/color.h"
#include "math/light.h"

namespace {

TEST(ColorTest, BothPackedOrders) {
  EXPECT_EQ(PackColor(0x11, 0x22, 0x33, 0x44), 0x44332211u);
  EXPECT_EQ(PackColor(0x111, 0x122, 0x133, 0x144), 0x44332211u);  // only the low bytes count
  EXPECT_EQ(PackRendererColor(0x11, 0x22, 0x33, 0x44), 0x44112233u);
  EXPECT_EQ(SwapRedBlue(PackColor(0x11, 0x22, 0x33, 0x44)), PackRendererColor(0x11, 0x22, 0x33, 0x44));
  EXPECT_EQ(SwapRedBlue(0xFF00FF00u), 0xFF00FF00u);
  // The world's ambient colour as the renderer takes it: R<<16 | G<<8 | B, no alpha.
  EXPECT_EQ(SwapRedBlue(PackColor(96, 97, 98, 200)) & 0xFFFFFF, (96u << 16) | (97u << 8) | 98u);
}

TEST(LightTest, MakeLightFillsFieldsAndKeepsOthers) {
  TLight light{};
  light.Reference = {7, 8, 9};
  light.Theta = 0.25f;
  MakeLight(lkPoint, {1, 2, 3}, light, 0.2f, 0.4f, 0.6f, 10);
  EXPECT_EQ(light.Kind, lkPoint);
  EXPECT_EQ(light.Diffuse.B, 0.6f);
  EXPECT_EQ(light.Diffuse.A, 0);
  EXPECT_EQ(light.Specular.A, 1);
  EXPECT_TRUE(VectorEqual(light.Direction, {1, 2, 3}));
  EXPECT_FLOAT_EQ(light.Attenuation2, 0.01f);
  EXPECT_TRUE(VectorEqual(light.Reference, {7, 8, 9}));
  EXPECT_EQ(light.Theta, 0.25f);
  EXPECT_TRUE(LightEnabled(light));
  MakeLight(lkDirectional, {0, -1, 0}, light, 1, 1, 1, 0);
  EXPECT_EQ(light.Attenuation2, 0);  // no division by a zero range
}

TEST(LightTest, BytesAreLittleEndianAtFixedOffsets) {
  TLight light{};
  MakeLight(lkSpot, {1, 2, 3}, light, 0.5f, 0.25f, 1, 2);
  light.Reference = {-4, 5, 6};
  light.Phi = 0.75f;
  const TLightRecord bytes = LightToBytes(light);

  auto singleAt = [&](size_t offset) { return LoadLESingle(&bytes[offset]); };
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
  EXPECT_EQ(singleAt(4), 0.5f);     // Diffuse.R
  EXPECT_EQ(singleAt(24), 0.5f);    // Specular.G
  EXPECT_EQ(singleAt(56), 2);       // Position.Y
  EXPECT_EQ(singleAt(64), -4);      // Reference.X
  EXPECT_EQ(singleAt(84), 3);       // Direction.Z
  EXPECT_EQ(singleAt(88), 2);       // Range
  EXPECT_EQ(singleAt(104), 0.25f);  // Attenuation2
  EXPECT_EQ(singleAt(112), 0.75f);  // Phi
  EXPECT_EQ(bytes[116], 1);         // Enabled

  const TLightRecord again = LightToBytes(LightFromBytes(bytes));
  EXPECT_EQ(again, bytes);
}

TEST(LightTest, EnabledReadsOnlyTheLowestByte) {
  TLightRecord bytes{};
  bytes[117] = 0xFF;  // stray high bytes: still off
  EXPECT_FALSE(LightEnabled(LightFromBytes(bytes)));
  bytes[116] = 2;
  EXPECT_TRUE(LightEnabled(LightFromBytes(bytes)));
}

}  // namespace
