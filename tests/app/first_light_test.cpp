// The program end to end on the real OpenGL device in an offscreen context: a
// generated level shown through --level, its last frame written by --screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app_test_support.h"
#include "data_set_fixture.h"
#include "game_start_scene.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"
#include "platform/gl/gl_offscreen_window.h"

namespace {

TEST(FirstLightTest, TheProgramShowsAGeneratedLevelAndWritesItsLastFrame) {
  {
    std::string error;
    // The 16x16 window only probes for an offscreen GL context; it is not kept, so it is gone
    // before the program starts, and the test is skipped where no context can be made.
    if (!TGLOffscreenWindow::Open(16, 16, error)) GTEST_SKIP() << "no offscreen GL: " << error;
  }
  TTempFolder data;
  TDataSetWriter writer(data.Path());
  writer.WriteEngineFiles();
  writer.WriteLevel(1, "Cove", 11, 4);
  // The start scene is written over after the first level, adding a WindLabel; a second level is
  // then written so that --level Cove must pick its level by id from two.
  WriteGameStartScene(writer.File("rcssaver.vsd"), {}, {{"TLabel", "WindLabel"}});
  writer.WriteLevel(2, "Other", 12, 4);
  const std::string shot = data.File("shot.png");
  const std::string command = "SDL_VIDEODRIVER=offscreen '" + std::string(RCSSAVER_PATH) + "' --data '" +
                              data.Path().string() + "' --windowed 320x240 --level Cove --frames 20 --fixed-step" +
                              " --seed 7 --screenshot '" + shot + "' > '" + data.File("out.txt") + "' 2>&1";
  // std::system runs the line through a shell, so the SDL_VIDEODRIVER prefix and the quoted paths
  // apply; stdout and stderr both go to out.txt, which a failure prints.
  const int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << ReadText(data.File("out.txt"));

  TPixelImage image;
  ASSERT_EQ(ReadPngFile(shot, image), 0);
  EXPECT_EQ(image.Width, 320);
  EXPECT_EQ(image.Height, 240);
  // A blank or flat frame gives only a few distinct pixel values, so more than ten shows a drawn,
  // shaded island.
  const std::set<uint32_t> colours(image.Pixels.begin(), image.Pixels.end());
  EXPECT_GT(colours.size(), 10u) << "the island is drawn, lit and shaded";
}

}  // namespace
