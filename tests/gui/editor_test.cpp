// The one-line editor: typed text up to its maximum length, Escape restoring
// the saved text, Enter, Delete and backspace, pasted text cut to one clean
// line, focus moving between editors and given up by hidden, disabled and
// deleted editors, and the caret.
#include <gtest/gtest.h>

#include "engine/gui/editor.h"
#include "engine/gui/screen.h"
#include "engine/gui/text_items.h"
#include "engine/input/win32_controller.h"
#include "gui/widget_fixture.h"
#include "platform/fake/fake_window_system.h"

namespace {

class EditorTest : public TWidgetFixture {
 protected:
  EditorTest() {
    TWindowParams params;
    params.Kind = TWindowKind::Popup;
    params.Rect = {0, 0, 640, 480};
    Input = std::make_unique<TWin32Controller>(System, System.CreateAppWindow(params));
    GUI->SetInput(Input.get(), &Events);
  }

  TEditor* AddEditor(int32_t MaxLength) {
    TEditor* editor = Add<TEditor>({Int("Max length", MaxLength), Flag("On change", true), Real("Width", 200),
                                    Real("Height", 20), Int("Focused color", 0x11), Int("Focused text color", 0x22)});
    TProperties font = FontProperties();
    TProperties list;
    editor->TextLabel()->GetProperties(list);
    for (const TProperty& prop : font) *FindProperty(list, prop.Name) = prop;
    editor->TextLabel()->SetProperties(list);
    return editor;
  }

  // Focuses the editor, then one frame with the typed text and the events.
  void Type(TEditor& Editor, std::string_view Text, std::initializer_list<int32_t> Keys = {}) {
    if (!Editor.Focused) Editor.SetFocus(true);
    Input->TypedText = Text;
    for (int32_t key : Keys) Events.Post(key);
    Frame(500, 400);
  }

  TFakeWindowSystem System;
  std::unique_ptr<TWin32Controller> Input;
};

TEST_F(EditorTest, KeepsWhatFitsAndEscapeRestoresTheSavedText) {
  TEditor* editor = AddEditor(2);
  EXPECT_EQ(editor->TextLabel()->Name, "Widget_Text");
  Type(*editor, "ABC");
  EXPECT_EQ(editor->GetText(), "AB");
  EXPECT_EQ(CountPosted(gui_event::Change), 1);
  EXPECT_EQ(GUI->FocusedItem, editor);
  EXPECT_EQ(editor->CurrentColor, 0x11u);
  EXPECT_EQ(editor->TextLabel()->CurrentColor, 0x22u);

  Type(*editor, "", {gui_event::EscapeKey});
  EXPECT_EQ(editor->GetText(), "");
  EXPECT_FALSE(editor->Focused);
  EXPECT_EQ(GUI->FocusedItem, nullptr);
  EXPECT_EQ(CountPosted(gui_event::Change), 1);
  EXPECT_EQ(CountPosted(gui_event::EscapeKey), 0);  // taken by the editor

  // Unfocused, the editor leaves Escape to the application.
  Events.Post(gui_event::EscapeKey);
  Frame(500, 400);
  EXPECT_EQ(CountPosted(gui_event::EscapeKey), 1);
}

TEST_F(EditorTest, EnterKeepsDeleteClearsBackspaceRemoves) {
  TEditor* editor = AddEditor(10);
  Type(*editor, "AAW");
  Type(*editor, "", {gui_event::EnterKey});
  EXPECT_EQ(editor->GetText(), "AAW");
  EXPECT_FALSE(editor->Focused);
  Type(*editor, "\b");
  EXPECT_EQ(editor->GetText(), "AA");
  EXPECT_EQ(editor->SavedText, "AAW");
  Type(*editor, "", {gui_event::DeleteKey});
  EXPECT_EQ(editor->GetText(), "");
  Type(*editor, "\b");  // nothing to remove
  EXPECT_EQ(editor->GetText(), "");
  EXPECT_EQ(CountPosted(gui_event::Change), 0);
  // Control characters typed are dropped.
  Type(*editor, "A\tA\r");
  EXPECT_EQ(editor->GetText(), "AA");
}

TEST_F(EditorTest, PasteTakesOneCleanLineUpToTheMaximum) {
  TEditor* editor = AddEditor(4);
  Type(*editor, "A");
  struct TCase {
    const char* Clipboard;
    const char* Text;
  };
  const TCase cases[] = {{"", "A"}, {"W\tA\nsecond line", "AWA"}, {"\r\nAAAA", "AWA"}, {"WWWW", "AWAW"}};
  for (const TCase& c : cases) {
    System.Clipboard = c.Clipboard;
    Type(*editor, "", {gui_event::Paste});
    EXPECT_EQ(editor->GetText(), c.Text) << c.Clipboard;
  }
}

TEST_F(EditorTest, FocusMovesAndIsGivenUpByAnEditorThatCannotBeUsed) {
  TEditor* first = AddEditor(5);
  TEditor* second = AddEditor(5);
  first->SetFocus(true);
  second->SetFocus(true);
  EXPECT_FALSE(first->Focused);
  EXPECT_EQ(GUI->FocusedItem, second);

  second->Hide();
  EXPECT_EQ(GUI->FocusedItem, nullptr);
  second->Show();
  second->SetFocus(true);
  second->Disable();
  EXPECT_EQ(GUI->FocusedItem, nullptr);
  second->Enable();

  // Hidden with a parent: the next tick gives the focus up.
  auto panel = NewItem<TPanel>("Screen", &World);
  auto* screen = static_cast<TPanel*>(GUI->AddChild(std::move(panel)));
  auto* inner = static_cast<TEditor*>(screen->AddChild(NewItem<TEditor>("Name", &World)));
  inner->SetFocus(true);
  EXPECT_EQ(GUI->FocusedItem, inner);
  screen->Hide();
  inner->Process();
  EXPECT_EQ(GUI->FocusedItem, nullptr);

  first->SetFocus(true);
  GUI->RemoveChild(first);
  EXPECT_EQ(GUI->FocusedItem, nullptr);
}

TEST_F(EditorTest, CaretFollowsTheTextAndBlinks) {
  TEditor* editor = AddEditor(10);
  Type(*editor, "AA");
  GUI->Render();
  const TScreen& screen = *GUI->Screen;
  // The caret is the last quad: from the end of the text, 2 to 4 pixels above the bottom.
  const int32_t last = screen.PrimitiveCount() - 1;
  ASSERT_EQ(screen.Primitive(last).Kind, plane_kind::Quad);
  EXPECT_FLOAT_EQ(screen.Primitive(last - 1).X, 16);
  EXPECT_FLOAT_EQ(screen.Primitive(last - 1).Y, 16);
  EXPECT_FLOAT_EQ(screen.Primitive(last).X, 24);
  EXPECT_FLOAT_EQ(screen.Primitive(last).Y, 18);

  const uint32_t colour = editor->CaretColor;
  for (int tick = 0; tick < TEditor::kBlinkTicks; ++tick) editor->Process();
  EXPECT_NE(editor->CaretColor, colour);

  editor->SetFocus(false);
  GUI->Render();
  EXPECT_NE(GUI->Screen->Primitive(GUI->Screen->PrimitiveCount() - 1).Kind, plane_kind::Quad);
}

}  // namespace
