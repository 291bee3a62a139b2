// The one-line editor: keys and pasted text while focused, the caret.
#include "engine/gui/editor.h"

#include <algorithm>

#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/screen.h"
#include "engine/gui/text_items.h"
#include "engine/input/controller.h"

// A single-line text editor built on a panel and its label child: UpdateMouse, while focused,
// reads the GUI event queue for Escape, Enter, Delete and Paste, then the controller's typed text,
// edits a copy of the label text and writes it back once. SetFocus saves the text on taking focus
// and drains typed text either way; Process blinks the caret and drops the focus once the editor
// or a GUI parent is hidden or disabled, and Draw puts the caret after the text.
const TItemClass TEditor::Class = {"TEditor", CreateItemOf<TEditor>};

namespace {

constexpr char kBackspace = 8;
constexpr uint32_t kCaretOn = 0xFFFFFFFF, kCaretOff = 0xFF000000;

// Bytes 0..31 and 127; bytes of 128 and up count as printable.
bool IsControl(char C) { return uint8_t(C) < 32 || C == 127; }

// Text for the editor from outside: up to the first line break, without
// control characters (a line break must never reach a settings file).
void AppendOneLine(std::string_view Text, std::string& Pending) {
  // find gives npos when absent, so the cut is at the first \n or \r, or nowhere: "ab\r\ncd" keeps
  // "ab".
  Text = Text.substr(0, std::min(Text.find('\n'), Text.find('\r')));
  for (char c : Text)
    if (!IsControl(c)) Pending.push_back(c);
}

}  // namespace

TEditor::TEditor(std::string_view Name, TWorld* World, TItem* Parent) : TPanel(Name, World, Parent) {
  Focusable = true;
  AddChild(NewItem<TLabel>(std::string(Name) + "_Text", World));
}

TEditor::~TEditor() {
  // A deleted editor leaves no focus behind it.
  if (TGUI* gui = Focused ? GetGUI() : nullptr; gui && gui->FocusedItem == this) gui->FocusedItem = nullptr;
}

TLabel* TEditor::TextLabel() const {
  for (const auto& child : Children)
    if (auto* label = dynamic_cast<TLabel*>(child.get())) return label;
  return nullptr;
}

std::string_view TEditor::GetText() const {
  const TLabel* label = TextLabel();
  return label ? std::string_view(label->Text) : std::string_view();
}

void TEditor::SetFocus(bool State) {
  TPanel::SetFocus(State);
  if (State && Focused) SavedText.assign(GetText());
  TGUI* gui = GetGUI();
  // The returned typed text is thrown away, so keys pressed before the focus change never reach
  // the text.
  if (gui && gui->Controller) gui->Controller->TakeTypedText();
}

bool TEditor::UpdateMouse(float X, float Y) {
  const bool result = TPanel::UpdateMouse(X, Y);
  TLabel* label = TextLabel();
  if (!label || !Focused) return result || Hovered;
  TGUI* gui = GetGUI();
  TCommandQueue* queue = gui ? gui->Events : nullptr;
  std::string text = label->Text, pending;
  Changed = false;
  // Scans from the last queued event back; Escape or Enter ends the scan. Escape is removed from
  // the queue, Enter stays in it for other items.
  for (int32_t i = queue ? queue->Count() - 1 : -1; i >= 0; --i) {
    const int32_t code = (*queue)[i].Code;
    if (code == gui_event::EscapeKey) {
      Changed = text != SavedText;
      text = SavedText;
      SetFocus(false);
      queue->Delete(i);
      break;
    }
    if (code == gui_event::EnterKey) {
      SetFocus(false);
      break;
    }
    if (code == gui_event::DeleteKey && !text.empty()) {
      text.clear();
      Changed = true;
    } else if (code == gui_event::Paste && gui->Controller) {
      AppendOneLine(gui->Controller->ClipboardText(), pending);
    }
  }
  // Backspace eats pending characters first, then the text: text "abc" with typed "x", backspace,
  // backspace ends as "ab".
  if (gui && gui->Controller) {
    for (char c : gui->Controller->TakeTypedText()) {
      if (c != kBackspace) {
        if (!IsControl(c)) pending.push_back(c);
      } else if (!pending.empty()) {
        pending.pop_back();
      } else if (!text.empty()) {
        text.pop_back();
        Changed = true;
      }
    }
  }
  // MaxLength 10, text of 8 and pending "abcd" appends "ab"; text already at or over MaxLength
  // takes nothing and is not cut.
  const int64_t room = std::max<int64_t>(0, int64_t(MaxLength) - int64_t(text.size()));
  if (!pending.empty() && room > 0) {
    text.append(pending, 0, size_t(room));
    Changed = true;
  }
  label->SetText(text);
  Post(gui_event::Change, OnChange && Changed);
  if (Focused) {
    CurrentColor = FocusedColor;
    label->CurrentColor = FocusedTextColor;
    CurrentLinesColor = FocusedLinesColor;
  }
  return result || Hovered;
}

void TEditor::Draw(TScreen& Screen) {
  TPanel::Draw(Screen);
  TLabel* label = TextLabel();
  if (!Focused || !label) return;
  const float x = ActualLeft() + label->ActualLeft() + label->TextWidth();
  const float bottom = ActualTop() + ActualHeight();
  Screen.SetColor(CaretColor);
  Screen.SetUV({0, 0, 1, 1});
  Screen.RenderPasses = RenderPasses;
  // A bar two high, from four to two above the bottom, one sixteenth of the label's XScale wide (8
  // at 128).
  Screen.DrawRect(x, bottom - 4, x + label->XScale / 16, bottom - 2);
}

bool TEditor::Usable() const {
  // Walks up while items are GUI items; the first other item ends the walk.
  for (const TItem* item = this; item; item = item->Parent) {
    const TGUIItem* gui = dynamic_cast<const TGUIItem*>(item);
    if (!gui) break;
    if (!(item->Flags & item_flag::Visible) || !gui->Enabled || gui->Disabled) return false;
  }
  return true;
}

bool TEditor::Process() {
  const bool result = TPanel::Process();
  // Toggles every kBlinkTicks (16) ticks.
  if (ProcessCount % kBlinkTicks == 0) CaretColor = CaretColor == kCaretOn ? kCaretOff : kCaretOn;
  // Hidden or disabled, also through a parent, it would keep the keys forever.
  if (Focused && !Usable()) SetFocus(false);
  return result;
}

void TEditor::Hide() {
  if (Focused) SetFocus(false);
  TPanel::Hide();
}

void TEditor::Disable() {
  if (Focused) SetFocus(false);
  TPanel::Disable();
}

int32_t TEditor::SetProperties(const TProperties& List) {
  TPanel::SetProperties(List);
  // A negative length becomes 0, which lets no text be added.
  MaxLength = std::max(0, GetPropertyValue(List, "Max length", 0));
  FocusedColor = uint32_t(GetPropertyValue(List, "Focused color", 0));
  FocusedTextColor = uint32_t(GetPropertyValue(List, "Focused text color", 0));
  FocusedLinesColor = uint32_t(GetPropertyValue(List, "Focused lines color", 0));
  return 0;
}

void TEditor::GetProperties(TProperties& List) const {
  TPanel::GetProperties(List);
  AddProperty(List, "Max length", ptInteger, MaxLength);
  AddProperty(List, "Focused color", ptColor, int32_t(FocusedColor));
  AddProperty(List, "Focused text color", ptColor, int32_t(FocusedTextColor));
  AddProperty(List, "Focused lines color", ptColor, int32_t(FocusedLinesColor));
}
