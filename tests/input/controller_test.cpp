// The input controller on the scripted window system: bindings and their
// chains, cancel chains and timeouts, raw key events with clicks and double
// clicks, mouse capture, the cursor display count and typed text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "basics/assertion.h"
#include "engine/input/input_events.h"
#include "engine/input/key_codes.h"
#include "engine/input/win32_controller.h"
#include "platform/fake/fake_window_system.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The key code of the letter A, used by most bindings below.
constexpr uint8_t kA = TKeyCodes::Letter('A');

// Opens a 1024 x 768 popup on the fake window system and attaches the controller to it. Tests
// change the keys, cursor and Ticks on System, then call Frame.
class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    TWindowParams params;
    params.Kind = TWindowKind::Popup;
    params.Rect = {0, 0, 1024, 768};
    Window = System.CreateAppWindow(params);
    Input = std::make_unique<TWin32Controller>(System, Window);
  }

  // One frame: the state changes, then the query (bindings only, or with raw events).
  std::vector<int32_t> Frame(uint32_t flags = kQueryBindings) {
    // The queue is reset first, so the returned codes come from this query alone. Raw key events
    // are added only when kQueryEvents is set.
    Queue.Reset();
    Input->Query(&Queue, flags);
    if (flags & kQueryEvents) Input->PostKeyEvents(Queue);
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < Queue.Count(); ++i) codes.push_back(Queue[i].Code);
    return codes;
  }
  std::vector<int32_t> Press(uint8_t key, uint32_t flags = kQueryBindings) {
    System.SetKey(key, true);
    return Frame(flags);
  }
  std::vector<int32_t> Release(uint8_t key, uint32_t flags = kQueryBindings) {
    System.SetKey(key, false);
    return Frame(flags);
  }
  std::vector<int32_t> MoveBy(int32_t x, int32_t y) {
    System.Cursor = {System.Cursor.X + x, System.Cursor.Y + y};
    return Frame();
  }

  TFakeWindowSystem System;
  TWindowHandle Window = 0;
  std::unique_ptr<TWin32Controller> Input;
  TCommandQueue Queue;
};

// The click binding posts 500 on release, and its arguments carry the key and the keyboard device.
TEST_F(Controller, ClickBindingFiresOnReleaseOnly) {
  Input->AddCommandBinding(MakeNode(kNodeClick, kA), 500, 0);
  EXPECT_THAT(Press(kA), IsEmpty());
  EXPECT_THAT(Release(kA), ElementsAre(500));
  EXPECT_EQ(Queue[0].Args[0], kA);
  EXPECT_EQ(Queue[0].Args[1], kDeviceKeyboard);

  // Pressed and released between two queries: no transition is seen.
  System.SetKey(kA, true);
  System.SetKey(kA, false);
  // Both transitions happen before the query, so the controller sees the key up both times and
  // posts nothing.
  EXPECT_THAT(Frame(), IsEmpty());
  // A held key fires nothing more.
  Press(kA);
  // The second Frame sees the key still down, which is no transition.
  EXPECT_THAT(Frame(), IsEmpty());
}

// Timeline: the first click is released at 50 and the second at 250 + 50 = 300, which is close
// enough for a double click. The third click is released at 300 + 300 + 50 = 650, which is not.
TEST_F(Controller, TwoQuickLeftClicksPostTwoClicksAndOneDoubleClick) {
  const uint32_t events = kQueryBindings | kQueryEvents;
  std::vector<int32_t> codes;
  auto click = [&](uint32_t pause) {
    System.Ticks += pause;
    for (int32_t code : Press(kKeys.MouseLeft, events)) codes.push_back(code);
    System.Ticks += 50;
    for (int32_t code : Release(kKeys.MouseLeft, events)) codes.push_back(code);
  };
  click(0);
  click(200);
  EXPECT_THAT(codes, ElementsAre(kEventKeyDown, kEventKeyUp, kEventKeyClick, kEventKeyDown, kEventKeyUp,
                                 kEventKeyClick, kEventKeyDoubleClick));
  EXPECT_EQ(Queue[0].Args[0], kKeys.MouseLeft);
  EXPECT_EQ(Queue[0].Args[1], kDeviceMouseButton);
  codes.clear();
  click(300);  // 350 ms after the last click
  EXPECT_THAT(codes, ElementsAre(kEventKeyDown, kEventKeyUp, kEventKeyClick));
}

// With Ticks at 10, a first release near time zero must still not count as the second half of a
// double click.
TEST_F(Controller, FirstClickSoonAfterStartIsNoDoubleClick) {
  System.Ticks = 10;  // the platform's counter starts with the program
  Press(kKeys.MouseLeft, kQueryEvents);
  EXPECT_THAT(Release(kKeys.MouseLeft, kQueryEvents), ElementsAre(kEventKeyUp, kEventKeyClick));
}

// Runs twice with fresh bindings. Moving 5 pixels between press and release triggers the cancel
// chain, so the release posts nothing.
TEST_F(Controller, CancelChainStopsAClickWhenTheMouseMoves) {
  for (bool moves : {false, true}) {
    SCOPED_TRACE(moves ? "moved" : "still");
    Input->Bindings.clear();
    Input->AddCommandBinding(MakeNode(kNodeClick, kKeys.MouseRight), 600, 0, MakeNode(kNodeMove, 0));
    EXPECT_THAT(Press(kKeys.MouseRight), IsEmpty());
    if (moves) MoveBy(5, 0);
    EXPECT_THAT(Release(kKeys.MouseRight), moves ? std::vector<int32_t>{} : std::vector<int32_t>{600});
  }
}

// Ticks advance only where written. The chain's 300 ms limit is exceeded only by the 400 ms pause.
TEST_F(Controller, TimeoutRestartsAChainAtItsFirstNode) {
  // A double click of A within 300 ms.
  Input->AddCommandBinding(MakeNode(kNodeClick, kA, MakeNode(kNodeClick, kA)), 700, 300);
  Press(kA);
  Release(kA);
  System.Ticks += 100;
  Press(kA);
  EXPECT_THAT(Release(kA), ElementsAre(700));
  // Too late: the second click starts the chain again, so a third one completes it.
  Press(kA);
  Release(kA);
  System.Ticks += 400;
  Press(kA);
  EXPECT_THAT(Release(kA), IsEmpty());
  Press(kA);
  EXPECT_THAT(Release(kA), ElementsAre(700));
}

// number is bound twice, so its two bindings share one variable entry.
TEST_F(Controller, VariableBindingsWriteTheCallersVariables) {
  uint8_t flag = 0;
  uint16_t word = 0;
  uint32_t number = 0;
  Input->AddVariableBinding(MakeNode(kNodePress, kA), kToggleByte, &flag, 0, 0);
  Input->AddVariableBinding(MakeNode(kNodePress, kKeys.Space), kStoreWord, &word, 0xBEEF, 0);
  Input->AddVariableBinding(MakeNode(kNodePress, kKeys.Enter), kStoreLong, &number, 65535, 0);
  Input->AddVariableBinding(MakeNode(kNodeRelease, kA), kSetByte, &number, 0, 0);
  EXPECT_EQ(Input->Variables.size(), 3u) << "equal addresses share an entry";

  Press(kA);
  EXPECT_EQ(flag, 1);
  Release(kA);
  Press(kA);
  EXPECT_EQ(flag, 0);
  Press(kKeys.Space);
  EXPECT_EQ(word, 0xBEEF);
  Press(kKeys.Enter);
  EXPECT_EQ(number, 65535u);
  Release(kA);
  // The release of A replaces only the low byte with 1, keeping the upper bits: 0xFFFF becomes
  // 0xFF01.
  EXPECT_EQ(number, (65535u & ~0xFFu) | 1u);

  // Removing moves the last binding into the gap; unused variables at the end go.
  Input->RemoveBinding(2);
  // After the first removal, the release binding moved into slot 2 still uses number. Only the
  // second removal leaves number unused at the end of the list.
  EXPECT_EQ(Input->Variables.size(), 3u);
  Input->RemoveBinding(2);
  EXPECT_EQ(Input->Variables.size(), 2u);
  EXPECT_EQ(Input->GetBindingStart(1)->Key, kKeys.Space);
}

// Capture remembers the cursor position, centres the cursor and hides it. Movement then arrives as
// MouseDelta while the cursor is put back to the centre.
TEST_F(Controller, CaptureHoldsTheCursorAndReleaseReturnsIt) {
  System.Cursor = {300, 200};
  Frame();
  EXPECT_EQ(Input->MousePos, (TPoint{300, 200}));
  Input->CaptureMouse(512, 384);
  EXPECT_TRUE(Input->IsCaptured());
  EXPECT_EQ(System.Cursor, (TPoint{512, 384}));
  EXPECT_EQ(System.CursorCount, -1);

  MoveBy(8, -4);
  EXPECT_EQ(Input->MouseDelta, (TPoint{8, -4}));
  EXPECT_EQ(System.Cursor, (TPoint{512, 384}));
  MoveBy(-12, 0);
  EXPECT_EQ(Input->MouseDelta, (TPoint{-12, 0}));
  Frame();
  EXPECT_EQ(Input->MouseDelta, (TPoint{0, 0}));

  // A second capture keeps the first return point. Capturing at (-1, -1) releases the mouse,
  // restoring the cursor and the display count.
  Input->CaptureMouse(600, 400);  // again while captured: the place to return to stays
  Input->CaptureMouse(-1, -1);
  EXPECT_FALSE(Input->IsCaptured());
  EXPECT_EQ(System.Cursor, (TPoint{300, 200}));
  EXPECT_EQ(System.CursorCount, 0);
  Frame();
  EXPECT_EQ(Input->MouseDelta, (TPoint{0, 0})) << "the return is not reported as movement";
}

// Whatever the starting count, showing ends at 0 and hiding ends at -1.
TEST_F(Controller, CursorCountIsDrivenToExactlyShownOrHidden) {
  for (auto [start, visible, end] : {std::tuple{3, true, 0}, {-4, true, 0}, {5, false, -1}, {-3, false, -1}}) {
    System.CursorCount = start;
    Input->SetCursorVisible(visible);
    EXPECT_EQ(System.CursorCount, end) << start;
  }
}

// Deactivation disables input and releases the capture. A key that is still held on activation
// does not fire; it must be released and pressed again.
TEST_F(Controller, ActivationForgetsKeysPressedWhileInactive) {
  Input->AddCommandBinding(MakeNode(kNodePress, kA), 800, 0);
  Input->CaptureMouse(100, 100);
  Input->HandleEvent({kEventDeactivated});
  EXPECT_FALSE(Input->Enabled);
  EXPECT_EQ(System.CursorCount, 0);
  EXPECT_THAT(Press(kA), IsEmpty());
  Input->HandleEvent({kEventActivated});
  EXPECT_THAT(Frame(), IsEmpty());
  Release(kA);
  EXPECT_THAT(Press(kA), ElementsAre(800));
}

// Backspace on empty text is kept as "\b" and on other text removes the last character. Tab is
// dropped, 233 becomes the single byte 0xE9, and at 255 characters further input is refused.
// TakeTypedText empties the buffer.
TEST_F(Controller, TypedTextCollectsCharactersAndBackspaces) {
  struct {
    std::string Before;
    int32_t Code;
    std::string After;
  } cases[] = {{"", 8, "\b"}, {"ab", 8, "a"}, {"ab", 'c', "abc"}, {"ab", 9, "ab"}, {"", 233, "\xE9"},
               {std::string(255, 'x'), 'y', std::string(255, 'x')}};
  for (const auto& c : cases) {
    Input->TypedText = c.Before;
    Input->HandleEvent({kEventCharacter, {c.Code, 1, 0}});
    EXPECT_EQ(Input->TakeTypedText(), c.After) << c.Code;
    EXPECT_EQ(Input->TypedText, "");
  }
}

// The first frame sets the starting point. The next frame reports the 20-pixel move to the left
// before the press of A.
TEST_F(Controller, RawEventsReportMovementFirst) {
  Frame(kQueryEvents);
  System.Cursor = {System.Cursor.X - 20, System.Cursor.Y + 2};
  System.SetKey(kA, true);
  Frame(kQueryEvents);
  ASSERT_EQ(Input->RawEventCount, 2);
  EXPECT_EQ(Input->RawEvents[0].Kind, kGestureLeft);
  EXPECT_EQ(Input->RawEvents[1].Kind, kNodePress);
  EXPECT_EQ(Input->RawEvents[1].Key, kA);

  // More transitions than the event list holds are a programming error.
  for (int key = 0; key < 200; ++key) System.SetKey(uint8_t(key), true);
  // The 200 presses plus the change to A exceed the raw event list.
  System.SetKey(kA, false);
  EXPECT_THROW(Frame(kQueryEvents), EAssertionFailed);
}

TEST(MessageToEvent, TranslatesWindowMessages) {
  struct {
    uint32_t Message;
    TWParam WParam;
    TLParam LParam;
    TCommand Event;
  } cases[] = {
      {WM_MOVE, 0, MakeLParam(10, 20), {kEventMoved, {10, 20, 0}}},
      {WM_SIZE, SIZE_MINIMIZED, MakeLParam(5, 5), {kEventMinimized, {}}},
      {WM_SIZE, SIZE_RESTORED, MakeLParam(640, 480), {kEventResized, {640, 480, 0}}},
      {WM_ACTIVATEAPP, 1, 0, {kEventActivated, {}}},
      {WM_ACTIVATEAPP, 0, 0, {kEventDeactivated, {}}},
      {WM_CANCELMODE, 0, 0, {kEventCancelMode, {}}},
      {WM_CHAR, 'x', 1, {kEventCharacter, {'x', 1, 0}}},
      {WM_KEYDOWN, 'x', 1, {0, {}}},
      {WM_EXITSIZEMOVE, 0, 0, {7, {1, 2, 3}}},  // left as it was
  };
  // Each event starts as {7, {1, 2, 3}}. A message with no translation leaves it unchanged, while
  // WM_KEYDOWN clears it to code 0 with zero arguments.
  for (const auto& c : cases) {
    TCommand event{7, {1, 2, 3}};
    MessageToEvent(c.Message, c.WParam, c.LParam, event);
    EXPECT_EQ(event.Code, c.Event.Code) << c.Message;
    EXPECT_THAT(event.Args, ElementsAre(c.Event.Args[0], c.Event.Args[1], c.Event.Args[2])) << c.Message;
  }
}

}  // namespace
