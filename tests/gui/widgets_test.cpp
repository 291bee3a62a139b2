// The basic widgets: labels and wrapping, switch labels, switch buttons,
// buttons with repeat, sliders, frames read from files.
#include <gtest/gtest.h>

#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/panels.h"
#include "engine/gui/screen.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_items.h"
#include "engine/world/world.h"
#include "gui/widget_fixture.h"

namespace {

class WidgetsTest : public TWidgetFixture {};

TEST_F(WidgetsTest, LabelTakesTheWidthOfItsText) {
  TLabel* label = Add<TLabel>(FontProperties());
  label->SetText("AA A");
  EXPECT_FLOAT_EQ(label->Width, 28);
  EXPECT_EQ(label->ShownText, "AA A");
  // Without a character map there is no width.
  TLabel* bare = Add<TLabel>();
  bare->SetText("AA");
  EXPECT_FLOAT_EQ(bare->Width, 0);
}

TEST_F(WidgetsTest, WrappingByCharactersAtTwoGlyphs) {
  TLabel* label = Add<TLabel>(FontProperties({Int("Text wrapping mode", wrap_mode::Characters), Real("Width", 20)}));
  label->SetText("AAAAA");
  ASSERT_EQ(label->LineCount, 3);
  EXPECT_EQ(label->Lines[0], "AA");
  EXPECT_EQ(label->Lines[2], "A");
  EXPECT_FLOAT_EQ(label->LineHeight, 16);
  EXPECT_FLOAT_EQ(label->Height, 48);
}

TEST_F(WidgetsTest, WordWrappingCarriesTheColourStateOnly) {
  TLabel* label =
      Add<TLabel>(FontProperties({Int("Text wrapping mode", wrap_mode::Words), Real("Width", 30), Flag("Colored", true)}));
  // Two words per line at most: "AA A" is 28 pixels.
  label->SetText("AA ^<CFF0000>AA^<C> A^^A AA");
  ASSERT_EQ(label->LineCount, 4);
  EXPECT_EQ(label->Lines[0], "AA ");
  // The colour of the word comes with the word; no duplicate push that a pop could not undo.
  EXPECT_EQ(label->Lines[1], "^<CFF0000>AA^<C> ");
  // A continuation line starts with the tags before its first word; the literal caret stays one.
  EXPECT_EQ(label->Lines[2], "^<CFF0000>^<C>A^^A ");
  EXPECT_EQ(label->Lines[3], "^<CFF0000>^<C>AA");
  TSimpleMarkup line;
  line.SetText(label->Lines[2]);
  EXPECT_EQ(line.Plain, "A^A ");
}

TEST_F(WidgetsTest, EmptyLabelDrawsNothingNotEvenItsChildren) {
  TLabel* label = Add<TLabel>(FontProperties());
  auto child = NewItem<TLabel>("Child", &World);
  child->SetText("A");
  label->AddChild(std::move(child));
  TScreen& screen = *GUI->Screen;
  GUI->Render();
  EXPECT_EQ(screen.PoolUsed(plane_kind::Text), 0);
  label->SetText("A");
  GUI->Render();
  EXPECT_EQ(screen.PoolUsed(plane_kind::Text), 1);
}

TEST_F(WidgetsTest, LabelWithAMissingFontDrawsNoText) {
  TLabel* first = Add<TLabel>(FontProperties());
  first->SetText("A");
  TProperties broken = FontProperties();
  FindProperty(broken, "UVMap")->Value = 42;  // no such resource
  TLabel* second = Add<TLabel>(broken);
  second->SetText("AA");
  GUI->Render();
  EXPECT_EQ(GUI->Screen->PoolUsed(plane_kind::Text), 1);  // only the first label's
}

TEST_F(WidgetsTest, SwitchLabelCyclesThroughItsVariants) {
  TSwitchLabel* label = Add<TSwitchLabel>(FontProperties({Real("Width", 100), Real("Height", 20)}));
  label->SetText("A\\&AA");
  EXPECT_EQ(label->ShownText, "A");
  EXPECT_EQ(label->Text, "A\\&AA");
  label->Width = 100;
  Events.Post(gui_event::ButtonPressed);
  Frame(5, 5);
  EXPECT_EQ(label->ShownText, "AA");
  label->Width = 100;
  Events.Post(gui_event::ButtonPressed);
  Frame(5, 5);
  EXPECT_EQ(label->ShownText, "A");
  label->SetVariant(5);
  EXPECT_EQ(label->VariantIndex, 0);
  label->SetVariant(-1);  // a setting's default index
  EXPECT_EQ(label->VariantIndex, 0);
  EXPECT_EQ(label->FindVariant("AA"), 1);

  // Without variants a click changes nothing (and divides by nothing).
  label->SetText("");
  label->Width = 100;
  Events.Post(gui_event::ButtonPressed);
  Frame(5, 5);
  EXPECT_EQ(label->VariantCount, 0);
}

TEST_F(WidgetsTest, FramesReadFromFilesAreClampedToTheMap) {
  // The test font's three glyph rectangles serve as three frames.
  TProperties list;
  AddProperty(list, "UV map", ptResource, FontIndex);
  AddProperty(list, "Normal frame", ptInteger, 7);
  AddProperty(list, "Hover frame", ptInteger, -4);
  AddProperty(list, "Pressed frame", ptInteger, 99);
  AddSingleProperty(list, "Repeats per tick", 1000);
  TButton* button = Add<TButton>(list);
  EXPECT_EQ(button->LastFrame, 2);
  EXPECT_EQ(button->NormalFrame, 2);
  EXPECT_EQ(button->HoverFrame, 0);
  EXPECT_EQ(button->PressedFrame, 2);
  EXPECT_LE(button->RepeatRate, TButton::kMaxRepeatRate);
  button->SetFrame(-1);
  EXPECT_EQ(button->Frame, 2);

  // Without a map: the whole texture, one frame.
  TPanel* panel = Add<TPanel>({Int("Normal frame", 3)});
  EXPECT_EQ(panel->LastFrame, 0);
  EXPECT_EQ(panel->Frame, 0);
  EXPECT_FLOAT_EQ(panel->FrameRect(panel->Frame).Width, 1);
}

TEST_F(WidgetsTest, SwitchButtonStepsThroughItsRange) {
  TProperties list;
  AddProperty(list, "UV map", ptResource, FontIndex);
  AddProperty(list, "Minimal frame number", ptInteger, 1);
  AddProperty(list, "Maximal frame number", ptInteger, 9);  // clamped to the last frame, 2
  TSwitchButton* button = Add<TSwitchButton>(list);
  button->OnChange = true;
  EXPECT_EQ(button->MaxFrame, 2);
  EXPECT_EQ(button->GetState(), 0);
  const int32_t expected[] = {2, 1, 2};
  for (int32_t frame : expected) {
    Events.Post(gui_event::ButtonPressed);
    Frame(50, 50);
    EXPECT_EQ(button->Frame, frame);
    EXPECT_EQ(CountPosted(gui_event::Change), 1);
  }
}

TEST_F(WidgetsTest, HeldButtonRepeatsItsClick) {
  TButton* button = Add<TButton>({Int("Repeating delay", 10), Real("Repeats per tick", 0.5f), Flag("On click", true)});
  Events.Post(gui_event::ButtonDown);
  Frame(50, 50);
  ASSERT_TRUE(button->Pressed);
  int32_t clicks = 0;
  for (int tick = 0; tick < 20; ++tick) {
    button->Process();
    for (int32_t i = 0; i < Events.Count(); ++i) clicks += Events[i].Code == gui_event::Click;
    Events.Reset();
  }
  EXPECT_EQ(clicks, 5);
}

TEST_F(WidgetsTest, SliderValueStaysWithinItsMaximum) {
  TSlider* slider = Add<TSlider>({Int("Value", 150), Int("Max value", 200)});
  EXPECT_EQ(slider->Value, 150);  // the maximum applies first
  slider->SetMaxValue(100);
  EXPECT_EQ(slider->Value, 100);
  slider->SetValue(150);
  EXPECT_EQ(slider->Value, 100);
  slider->SetValue(-3);
  EXPECT_EQ(slider->Value, 0);
  slider->SetMaxValue(-5);
  EXPECT_EQ(slider->MaxValue, 0);
}

TEST_F(WidgetsTest, SliderTakesTheValueOfAClickAndFollowsWhenTracking) {
  TSlider* slider = Add<TSlider>({Real("Width", 200), Real("Height", 20), Flag("Free change", true),
                                  Flag("On change", true), Int("Max value", 100)});
  Events.Post(gui_event::ButtonDown);
  Events.Post(gui_event::ButtonUp);
  Frame(50, 10);
  EXPECT_EQ(slider->Value, 25);
  EXPECT_EQ(CountPosted(gui_event::Change), 1);
  slider->Tracking = true;
  Events.Post(gui_event::ButtonDown);
  Frame(100, 10);
  Frame(150, 10);
  EXPECT_EQ(slider->Value, 75);
}

TEST_F(WidgetsTest, SliderWithoutMaximumDrawsInTheNormalFrameOnly) {
  TSlider* slider = Add<TSlider>({Int("Max value", 0), Real("Width", 100), Real("Height", 10)});
  slider->SetColor(0xFF0000FF);
  slider->ValueColor = slider->CurrentValueColor = 0xFFFF0000;
  GUI->Render();
  const TScreen& screen = *GUI->Screen;
  // Two quads: the value part is empty and the rest spans the whole bar.
  ASSERT_EQ(screen.PrimitiveCount(), 4);
  EXPECT_FLOAT_EQ(screen.Primitive(1).X, 0);          // the value part ends where it starts
  EXPECT_FLOAT_EQ(screen.Primitive(3).X, 100);
}

TEST_F(WidgetsTest, AddTextAndTextTables) {
  TLabel* label = GUI->AddText("AA", 0xFFFFFF00, 5, 6);
  EXPECT_EQ(label->Name, "Text bar");
  EXPECT_EQ(label->Color, 0xFFFFFF00u);
  EXPECT_FLOAT_EQ(label->Left, 5);
  GUI->SetTexts({{"Text bar", "Hello"}, {"Nobody", "x"}});
  EXPECT_EQ(label->Text, "Hello");
  TPanel* panel = GUI->AddPanel(0x80000000, 0xFFFFFFFF, 1, 2, 30, 40);
  EXPECT_EQ(panel->Name, "Panel");
  EXPECT_FLOAT_EQ(panel->Height, 40);
}

}  // namespace
