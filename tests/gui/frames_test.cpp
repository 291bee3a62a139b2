// Nine-piece frames and three-piece framed buttons: piece layout at a given
// size, borders wider than the frame, pieces by the mouse, frames from files.
#include <gtest/gtest.h>

#include "engine/gui/frames.h"
#include "engine/gui/screen.h"
#include "gui/widget_fixture.h"

namespace {

class FramesTest : public TWidgetFixture {
 protected:
  // Quad I of the frame: its corners (a quad is a start point and an end point).
  struct TRect4 {
    float Left, Top, Right, Bottom;
  };
  TRect4 Quad(int32_t I) const {
    const TScreen& screen = *GUI->Screen;
    const TPlanePrimitive& start = screen.Primitive(2 * I);
    const TPlanePrimitive& end = screen.Primitive(2 * I + 1);
    return {start.X, start.Y, end.X, end.Y};
  }
  int32_t QuadCount() const { return GUI->Screen->PrimitiveCount() / 2; }
};

TEST_F(FramesTest, EightPiecesAroundAnEmptyMiddle) {
  TFrame* frame = Add<TFrame>({Real("Left", 10), Real("Top", 20), Real("Width", 100), Real("Height", 50),
                               Real("Left border width", 4), Real("Top border width", 6)});
  EXPECT_FLOAT_EQ(frame->RightBorder, 8);  // kept from the list the item gave
  GUI->Render();
  ASSERT_EQ(QuadCount(), 8);
  const TRect4 expected[] = {{10, 20, 14, 26},  {14, 20, 102, 26}, {102, 20, 110, 26}, {10, 26, 14, 62},
                             {102, 26, 110, 62}, {10, 62, 14, 70}, {14, 62, 102, 70},  {102, 62, 110, 70}};
  for (int32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(Quad(i).Left, expected[i].Left);
    EXPECT_FLOAT_EQ(Quad(i).Top, expected[i].Top);
    EXPECT_FLOAT_EQ(Quad(i).Right, expected[i].Right);
    EXPECT_FLOAT_EQ(Quad(i).Bottom, expected[i].Bottom);
  }
}

TEST_F(FramesTest, BordersWiderThanTheFrameLeaveAMiddleOfNoWidth) {
  Add<TFrame>({Real("Width", 10), Real("Height", 40)});  // side borders of 8
  GUI->Render();
  ASSERT_EQ(QuadCount(), 8);
  EXPECT_FLOAT_EQ(Quad(2).Left, 2);  // the top right corner
  EXPECT_FLOAT_EQ(Quad(2).Right, 10);
  EXPECT_FLOAT_EQ(Quad(1).Left, Quad(1).Right);  // the top side, not an overlapping one
  EXPECT_FLOAT_EQ(Quad(6).Left, Quad(6).Right);  // the bottom side
  // Borders beyond the height are cut to it.
  Add<TFrame>({Real("Width", 40), Real("Height", 4)});
  GUI->Render();
  for (int32_t i = 8; i < 16; ++i) EXPECT_LE(Quad(i).Bottom, 4) << i;
}

TEST_F(FramesTest, PieceFramesFromFilesAreClampedToTheMap) {
  TFrame* frame = Add<TFrame>({Int("UV map", FontIndex), Int("Top left corner frame", 9),
                               Int("Bottom side frame", -3), Int("Top side frame", 1)});
  EXPECT_EQ(frame->TopLeftFrame, 2);
  EXPECT_EQ(frame->BottomFrame, 0);
  EXPECT_EQ(frame->TopFrame, 1);
  TFramedButton* button = Add<TFramedButton>({Int("UV map", FontIndex), Int("Pressed left part frame", 100)});
  EXPECT_EQ(button->PressedLeftFrame, 2);
}

TEST_F(FramesTest, FramedButtonShowsPiecesByTheMouse) {
  TFramedButton* button = Add<TFramedButton>(
      {Int("UV map", FontIndex), Real("Width", 60), Real("Height", 20), Int("Normal frame", 0),
       Int("Left part frame", 0), Int("Right part frame", 0), Int("Hover frame", 1), Int("Hover left part frame", 1),
       Int("Hover right part frame", 1), Int("Pressed frame", 2), Int("Pressed left part frame", 2),
       Int("Pressed right part frame", 2)});
  struct TCase {
    float X;
    int32_t Event;
    int32_t Frame;
  };
  const TCase cases[] = {{30, 0, 1}, {30, gui_event::ButtonDown, 2}, {30, gui_event::ButtonUp, 1}, {200, 0, 0}};
  for (const TCase& c : cases) {
    if (c.Event) Events.Post(c.Event);
    Frame(c.X, 10);
    EXPECT_EQ(button->Frame, c.Frame) << c.X << " " << c.Event;
    EXPECT_EQ(button->CurrentLeftFrame, c.Frame);
    EXPECT_EQ(button->CurrentRightFrame, c.Frame);
  }
  // Drawn: left cap, middle, right cap; caps wider than the button are cut to it.
  button->LeftWidth = 100;
  GUI->Render();
  ASSERT_EQ(QuadCount(), 3);
  EXPECT_FLOAT_EQ(Quad(0).Right, 60);
  EXPECT_FLOAT_EQ(Quad(1).Left, Quad(1).Right);
  EXPECT_FLOAT_EQ(Quad(2).Left, 52);
}

}  // namespace
