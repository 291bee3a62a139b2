#include "game/sound_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundPlacement, ASoundIsHeardOnItsSideOfTheViewAndFainterWithDistance) {
  // The camera at the origin looking along +Z (the view matrix is the identity).
  const struct {
    TVector3 Where;
    float Gain;
    int32_t Pan;
  } cases[] = {{{0, 0, 1000}, 1, 0},
               {{0, 0, 0}, 1, 0},
               {{kSoundNear, 0, 0}, 1, kSoundFullSide},
               {{-kSoundNear, 0, 0}, 1, -kSoundFullSide},
               {{3000, 0, 3000}, 1, 1414},
               {{0, 0, 2 * kSoundNear}, 0.5f, 0},
               {{0, 0, 1e7f}, kSoundFloor, 0}};
  for (const auto& c : cases) {
    const TSoundPlacement placement = PlaceSound(MatrixIdentity, c.Where);
    EXPECT_NEAR(placement.Gain, c.Gain, 1e-4f) << c.Where.X << " " << c.Where.Z;
    EXPECT_NEAR(placement.Pan, c.Pan, 1) << c.Where.X << " " << c.Where.Z;
  }
  // The camera moved and turned: the view matrix takes the sound into its space.
  const TMatrix4 moved = MatrixTranslation(-10000, 0, 0);
  EXPECT_EQ(PlaceSound(moved, {10000, 0, 500}).Pan, 0);
  EXPECT_GT(PlaceSound(moved, {12000, 0, 500}).Pan, 0);
  EXPECT_EQ(PlaceSound(MatrixIdentity, {NAN, 0, 0}).Pan, 0);
}

}  // namespace
