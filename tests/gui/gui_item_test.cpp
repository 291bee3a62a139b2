// GUI items: layout, anchors on window size changes, hover, press, drag,
// the events they post, and the disabled state.
#include <gtest/gtest.h>

#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_item.h"
#include "engine/world/world.h"

namespace {

// Builds a GUI in a world with no renderer; items post into Events, and the mouse is given
// straight to UpdateMouse.
class GUIItemTest : public testing::Test {
 protected:
  GUIItemTest() : World(nullptr), GUI(NewItem<TGUI>("GUI", &World)) {
    // No input controller: the tests post button events into the queue themselves.
    GUI->SetInput(nullptr, &Events);
    // The starting window size of 640 x 480 is the base that the anchors test measures its growth
    // from.
    GUI->HandleMessage({gui_event::WindowSize, {640, 480, 0}});
  }

  // AddChild takes ownership, and the returned pointer stays valid while the parent holds the
  // item.
  TGUIItem* Add(TItem* Parent, float Left, float Top, float Width, float Height) {
    auto item = NewItem<TGUIItem>("Item", &World);
    item->SetLeftTop(Left, Top);
    item->SetSize(Width, Height);
    return static_cast<TGUIItem*>(Parent->AddChild(std::move(item)));
  }

  // One frame of the mouse at (X, Y) with the events posted before it.
  bool Frame(float X, float Y) {
    // Only codes from gui_event::MouseIn up are recorded, so Posted and CountPosted see the events
    // the items posted during this frame.
    Posted.clear();
    const bool over = GUI->UpdateMouse(X, Y);
    for (int32_t i = 0; i < Events.Count(); ++i)
      if (Events[i].Code >= gui_event::MouseIn) Posted.push_back(Events[i].Code);
    // Emptying the queue after each frame keeps events from being seen twice; the
    // PressingAndReleasing test asserts this.
    Events.Reset();
    return over;
  }

  int32_t CountPosted(int32_t Code) const { return int32_t(std::count(Posted.begin(), Posted.end(), Code)); }

  // GUI is declared after World and Events, so it is destroyed before the two it points to.
  TWorld World;
  TCommandQueue Events;
  std::unique_ptr<TGUI> GUI;
  std::vector<int32_t> Posted;
};

TEST_F(GUIItemTest, AlignsPercentagesAndProportions) {
  TGUIItem* parent = Add(GUI.get(), 0, 0, 640, 801);
  TGUIItem* centred = Add(parent, 7, 0, 100, 10);
  centred->SetAlign(gui_align::Centre, gui_align::Offset);
  // Centred places the 100-wide item at (640 - 100) / 2 = 270, and the left of 7 is added as an
  // offset: 277.
  EXPECT_FLOAT_EQ(centred->ActualLeft(), 270 + 7);

  TGUIItem* far = Add(parent, -5, 0, 100, 10);
  far->SetAlign(gui_align::Far, gui_align::Far);
  // Far puts the right edge on the parent's, 640 - 100 = 540, and the left of -5 is added to it:
  // 535.
  EXPECT_FLOAT_EQ(far->ActualLeft(), 640 - 100 - 5);

  TGUIItem* percent = Add(parent, 0, 0, 10, 50);
  percent->HeightInPercents = true;
  EXPECT_FLOAT_EQ(percent->ActualHeight(), 401);  // 50 % of 801, rounded

  TGUIItem* limited = Add(parent, 0, 0, 5, 50000);
  // The width of 5 is raised to the minimum of 20, and the height of 50000 is cut to the maximum
  // of 300.
  limited->SetLimits(20, 0, 10000, 300);
  EXPECT_FLOAT_EQ(limited->ActualWidth(), 20);
  EXPECT_FLOAT_EQ(limited->ActualHeight(), 300);

  TGUIItem* kept = Add(parent, 0, 0, 10, 10);
  kept->Proportion = 2;
  kept->ProportionByWidth = true;
  kept->SetSize(300, 10);
  // Kept in proportion 2 by width, a width of 300 gives a height of 300 / 2 = 150.
  EXPECT_FLOAT_EQ(kept->Height, 150);
}

TEST_F(GUIItemTest, GrowingTheWindowMovesAndStretchesByAnchors) {
  TGUIItem* right = Add(GUI.get(), 500, 10, 100, 20);
  right->SetAnchors(false, true, true, false);
  TGUIItem* both = Add(GUI.get(), 10, 10, 200, 20);
  both->SetAnchors(true, true, true, false);
  TGUIItem* neither = Add(GUI.get(), 10, 10, 50, 50);
  neither->SetAnchors(false, false, false, false);
  TGUIItem* inner = Add(both, 10, 0, 100, 10);  // stretched along with its parent
  inner->SetAnchors(true, true, true, false);

  // The window grows by 100 across and by 40 down.
  GUI->HandleMessage({gui_event::WindowSize, {740, 520, 0}});
  EXPECT_FLOAT_EQ(right->Left, 600);
  EXPECT_FLOAT_EQ(right->Width, 100);
  EXPECT_FLOAT_EQ(both->Left, 10);
  EXPECT_FLOAT_EQ(both->Width, 300);
  EXPECT_FLOAT_EQ(inner->Width, 200);
  // An item anchored on no side keeps its place relative to the centre: it moves by half the
  // growth, 10 + 50 = 60 and 10 + 20 = 30.
  EXPECT_FLOAT_EQ(neither->Left, 60);
  EXPECT_FLOAT_EQ(neither->Top, 30);
  EXPECT_EQ(GUI->LastWidth, 740);
}

TEST_F(GUIItemTest, OnlyTheLaterOfTwoOverlappingItemsIsHovered) {
  TGUIItem* below = Add(GUI.get(), 0, 0, 100, 100);
  TGUIItem* above = Add(GUI.get(), 50, 50, 100, 100);
  below->HoverColor = above->HoverColor = 0xFF00FF00;
  // The later item is on top and takes the mouse in the overlap; Frame returns whether the mouse
  // is over the GUI.
  EXPECT_TRUE(Frame(75, 75));
  EXPECT_TRUE(above->Hovered);
  EXPECT_FALSE(below->Hovered);
  EXPECT_EQ(above->CurrentColor, 0xFF00FF00u);
  EXPECT_TRUE(Frame(25, 25));
  EXPECT_TRUE(below->Hovered);
  EXPECT_FALSE(above->Hovered);
  EXPECT_FALSE(Frame(300, 300));
}

TEST_F(GUIItemTest, ChildCoordinatesAreRelativeToTheParent) {
  TGUIItem* parent = Add(GUI.get(), 100, 100, 200, 200);
  TGUIItem* child = Add(parent, 10, 10, 20, 20);
  // The child covers 110 to 130 on each axis, since its coordinates are added to the parent's 100.
  EXPECT_TRUE(Frame(115, 115));
  EXPECT_TRUE(child->Hovered);
  EXPECT_FALSE(parent->Hovered);  // the child took the mouse
}

TEST_F(GUIItemTest, AButtonInAGroupThatLetsTheMouseThroughTakesItsClicks) {
  // The button spans x 120 to 160 and y 105 to 135 in window coordinates.
  TGUIItem* group = Add(GUI.get(), 100, 100, 300, 40);
  group->Transparent = true;
  TGUIItem* button = Add(group, 20, 5, 40, 30);
  button->OnClick = true;
  EXPECT_TRUE(Frame(130, 110)) << "the button under the mouse is GUI";
  EXPECT_TRUE(button->Hovered);
  Events.Post(gui_event::ButtonDown);
  Frame(130, 110);
  Events.Post(gui_event::ButtonUp);
  Frame(130, 110);
  EXPECT_EQ(CountPosted(gui_event::Click), 1);
  // Between the buttons the group's own area is not GUI: the click goes to the view.
  EXPECT_FALSE(Frame(300, 110));
  EXPECT_FALSE(button->Hovered);
}

TEST_F(GUIItemTest, PressingAndReleasingPostsDownUpAndClick) {
  TGUIItem* item = Add(GUI.get(), 0, 0, 100, 100);
  item->OnMouseIn = item->OnMouseOut = item->OnClick = item->OnMouseDown = item->OnMouseUp = true;
  Frame(50, 50);
  EXPECT_EQ(Posted, std::vector<int32_t>{gui_event::MouseIn});
  Events.Post(gui_event::ButtonDown);
  Frame(50, 50);
  EXPECT_TRUE(item->Pressed);
  EXPECT_EQ(CountPosted(gui_event::MouseDown), 1);
  Events.Post(gui_event::ButtonUp);
  Frame(50, 50);
  EXPECT_FALSE(item->Pressed);
  EXPECT_EQ(CountPosted(gui_event::MouseUp), 1);
  EXPECT_EQ(CountPosted(gui_event::Click), 1);
  // Frame leaves the queue empty once it has read it.
  ASSERT_EQ(Events.Count(), 0);
  item->OnClick = true;
  Events.Post(gui_event::ButtonDown);
  Frame(50, 50);
  TCommandQueue probe;
  // A posted GUI event carries its item, and GUIEventItem reads it back.
  PostGUIEvent(probe, gui_event::Click, item);
  EXPECT_EQ(GUIEventItem(probe[0]), item);
}

TEST_F(GUIItemTest, DraggingWithMoveModeOneMovesTheItem) {
  TGUIItem* item = Add(GUI.get(), 10, 10, 100, 100);
  item->MoveMode = move_mode::Move;
  item->OnMouseOut = true;
  Frame(20, 20);
  Events.Post(gui_event::ButtonDown);
  Frame(20, 20);
  // Moving the held mouse by (5, 3) moves the item from (10, 10) to (15, 13).
  Frame(25, 23);
  EXPECT_FLOAT_EQ(item->Left, 15);
  EXPECT_FLOAT_EQ(item->Top, 13);
  // Held outside the item: it stays hovered, and "mouse out" comes once.
  // Under the GUI root a parent mode moves nothing: the mouse is outside while still dragging.
  item->MoveMode = move_mode::MoveParent;
  int32_t outs = 0;
  for (int i = 0; i < 5; ++i) {
    Frame(600, 400);
    outs += CountPosted(gui_event::MouseOut);
  }
  EXPECT_TRUE(item->Hovered);
  EXPECT_EQ(outs, 1);
}

TEST_F(GUIItemTest, ResizeModeAndParentModes) {
  TGUIItem* parent = Add(GUI.get(), 0, 0, 300, 300);
  TGUIItem* handle = Add(parent, 0, 0, 20, 20);
  handle->MoveMode = move_mode::MoveParent;
  // A parent mode on the handle moves the parent from (0, 0) by (4, 6) without putting the parent
  // itself into a move mode.
  handle->Drag(4, 6);
  EXPECT_FLOAT_EQ(parent->Left, 4);
  EXPECT_FLOAT_EQ(parent->Top, 6);
  EXPECT_EQ(parent->MoveMode, move_mode::None);
  handle->MoveMode = move_mode::ResizeParent;
  // Resizing the parent adds the drag to its size: 300 + 10 and 300 + 20.
  handle->Drag(10, 20);
  EXPECT_FLOAT_EQ(parent->Width, 310);
  EXPECT_FLOAT_EQ(parent->Height, 320);
}

TEST_F(GUIItemTest, ADisabledItemDisablesEveryDescendant) {
  TGUIItem* parent = Add(GUI.get(), 0, 0, 300, 300);
  TGUIItem* child = Add(parent, 0, 0, 100, 100);
  TGUIItem* grandchild = Add(child, 0, 0, 50, 50);
  for (TGUIItem* item : {parent, child, grandchild}) item->DisabledColor = 0xFF808080;
  parent->Disable();
  // The descendants take the disabled state, and its colour, during the frame after Disable.
  Frame(10, 10);
  EXPECT_TRUE(child->Disabled);
  EXPECT_TRUE(grandchild->Disabled);
  EXPECT_EQ(child->CurrentColor, 0xFF808080u);
  EXPECT_EQ(grandchild->CurrentColor, 0xFF808080u);
  parent->Enable();
  Frame(10, 10);
  EXPECT_FALSE(grandchild->Disabled);
}

TEST_F(GUIItemTest, FocusMovesBetweenFocusableItems) {
  TGUIItem* a = Add(GUI.get(), 0, 0, 100, 100);
  TGUIItem* b = Add(GUI.get(), 200, 0, 100, 100);
  a->Focusable = b->Focusable = true;
  a->SetFocus(true);
  EXPECT_EQ(GUI->FocusedItem, a);
  // A press over b, at (250, 50), moves the focus from a to b.
  Events.Post(gui_event::ButtonPressed);
  Frame(250, 50);
  EXPECT_EQ(GUI->FocusedItem, b);
  EXPECT_FALSE(a->Focused);
  EXPECT_TRUE(b->Focused);
}

TEST_F(GUIItemTest, PropertiesRoundTrip) {
  TGUIItem* item = Add(GUI.get(), 12.5f, 7, 30, 40);
  item->SetAlign(gui_align::Percent, gui_align::Far);
  item->HoverColor = 0x11223344;
  item->OnChange = true;
  TProperties list;
  item->GetProperties(list);
  auto copy = NewItem<TGUIItem>("Copy", &World);
  copy->SetProperties(list);
  EXPECT_FLOAT_EQ(copy->Left, 12.5f);
  EXPECT_FLOAT_EQ(copy->Height, 40);
  EXPECT_EQ(copy->HorizontalAlign, gui_align::Percent);
  EXPECT_EQ(copy->VerticalAlign, gui_align::Far);
  EXPECT_EQ(copy->HoverColor, 0x11223344u);
  EXPECT_TRUE(copy->OnChange);
  // Enabled and the maximum width of 10000 come back as their defaults, though the test never set
  // them.
  EXPECT_TRUE(copy->Enabled);
  EXPECT_FLOAT_EQ(copy->MaxWidth, 10000);
}

}  // namespace
