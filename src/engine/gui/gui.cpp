// TGUI: input, text tables, layout on window size changes and drawing.
#include "engine/gui/gui.h"

#include "engine/gui/gui_events.h"
#include "engine/gui/gui_item.h"
#include "engine/gui/panels.h"
#include "engine/gui/screen.h"
#include "engine/gui/text_items.h"
#include "engine/input/controller.h"
#include "engine/render/renderer.h"
#include "engine/world/world.h"

// The GUI root: it owns a screen that shares its alpha-blended pass, hands the mouse to its
// children from last to first, draws them in order into the screen and turns window size messages
// into ParentSize deltas for each child. SetTexts applies a table of texts to text items found by
// name, and AddText and AddPanel build children with the GUI's passes.
const TItemClass TGUI::Class = {"TGUI", CreateItemOf<TGUI>};

TGUI::TGUI(std::string_view Name, TWorld* World, TItem* Parent) : TItem(Name, World, Parent) {
  Screen = NewItem<TScreen>("Screen", World);
  SetGUIPass(*Screen);
  SetGUIPass(*this);
  SetReceivesMessages(true);
  if (World && World->Renderer) {
    LastWidth = World->Renderer->View.ViewportWidth;
    LastHeight = World->Renderer->View.ViewportHeight;
  }
  Flags |= item_flag::ProcessPaused;
}

TGUI::~TGUI() {
  // Widgets may still name the focused item or the screen while they go.
  FocusedItem = nullptr;
  Children.clear();
}

void TGUI::SetGUIPass(TItem& Item) {
  Item.ClearPasses();
  Item.AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual,
                     compare_func::Always, 0, true, false);
}

void TGUI::SetInput(TController* NewController, TCommandQueue* NewEvents) {
  Controller = NewController;
  Events = NewEvents;
  const TRenderer* renderer = World ? World->Renderer : nullptr;
  TCommand message;
  message.Code = gui_event::WindowSize;
  // The resize goes out at once, so children lay out for the current size; without a renderer the
  // last known size is used, a negative one as 0.
  message.Args[0] = renderer ? renderer->View.ViewportWidth : std::max(0, LastWidth);
  message.Args[1] = renderer ? renderer->View.ViewportHeight : std::max(0, LastHeight);
  HandleMessage(message);
}

void TGUI::SetTexts(const std::vector<TGUIText>& Table) {
  Texts = Table;
  TItems found;
  for (const TGUIText& entry : Texts) {
    found.clear();
    // Names are cut to kPropertyNameMaxLength before the search; every matching text item gets the
    // text and other matches are skipped.
    FindChildren(entry.Name.substr(0, kPropertyNameMaxLength), found);
    for (TItem* item : found)
      if (auto* text = dynamic_cast<TTextGUIItem*>(item)) text->SetText(entry.Text);
  }
}

bool TGUI::MouseButton(int32_t N) const {
  if (!Controller || N < 1 || N > 3) return false;
  // Buttons 1..3 map to entries 0..2; the high bit 0x80 marks a held button.
  return (Controller->MouseButtons[N - 1] & 0x80) != 0;
}

void TGUI::SetScreen(std::unique_ptr<TScreen> NewScreen) { Screen = std::move(NewScreen); }

bool TGUI::UpdateMouse(float X, float Y) {
  Flags |= item_flag::ProcessPaused;
  bool taken = false;
  // Last child first, the reverse of Render's order, so the child drawn on top gets the mouse
  // first; after one takes it, the rest see kNoMouse.
  for (size_t i = Children.size(); i-- > 0;) {
    auto* item = AsGUIItem(Children[i].get());
    if (!item || !(item->Flags & item_flag::Visible) || !(item->Flags & item_flag::Processed)) continue;
    if (item->UpdateMouse(taken ? kNoMouse : X, taken ? kNoMouse : Y)) taken = true;
  }
  return taken;
}

TLabel* TGUI::AddText(std::string_view Text, uint32_t Color, float Left, float Top) {
  auto label = NewItem<TLabel>("Text bar", World);
  label->SetRenderPasses(RenderPasses);
  label->SetPassMaterialName(0, "Text S");
  label->SetLeftTop(Left, Top);
  label->SetColor(Color);
  label->SetText(Text);
  return static_cast<TLabel*>(AddChild(std::move(label)));
}

TPanel* TGUI::AddPanel(uint32_t Color, uint32_t LinesColor, float Left, float Top, float Width, float Height) {
  auto panel = NewItem<TPanel>("Panel", World);
  panel->SetRenderPasses(RenderPasses);
  panel->SetColor(Color);
  panel->LinesColor = panel->CurrentLinesColor = LinesColor;
  panel->SetLeftTop(Left, Top);
  panel->SetSize(Width, Height);
  return static_cast<TPanel*>(AddChild(std::move(panel)));
}

void TGUI::Render() {
  if (!Screen) return;
  Screen->BeginFrame();
  const TRenderer* renderer = World ? World->Renderer : nullptr;
  const int32_t width = renderer ? renderer->View.ViewportWidth : LastWidth;
  const int32_t height = renderer ? renderer->View.ViewportHeight : LastHeight;
  // An 800x600 view gives the origin rectangle 0..799 by 0..599.
  Screen->PushOrigin(0, 0, float(width - 1), float(height - 1));
  for (size_t i = 0; i < Children.size(); ++i) {
    TItem* child = Children[i].get();
    if (!child || !(child->Flags & item_flag::Visible)) continue;
    // GUI items draw into the screen; other children render themselves.
    if (TGUIItem* item = AsGUIItem(child))
      item->Draw(*Screen);
    else
      child->Render();
  }
  Screen->Render();
}

void TGUI::HandleMessage(const TCommand& Message) {
  TItem::HandleMessage(Message);
  if (Message.Code != gui_event::WindowSize) return;
  // A negative stored size takes the message's size, so the first delta is 0.
  if (LastWidth < 0 || LastHeight < 0) {
    LastWidth = Message.Args[0];
    LastHeight = Message.Args[1];
  }
  TCommand resize;
  resize.Code = gui_event::ParentSize;
  // Deltas are floats carried bit for bit in the int arguments: 800 to 1024 wide puts the bits of
  // 224.0f in Args[0], and children must bit_cast them back.
  resize.Args[0] = std::bit_cast<int32_t>(float(Message.Args[0] - LastWidth));
  resize.Args[1] = std::bit_cast<int32_t>(float(Message.Args[1] - LastHeight));
  // Stored after the delta so the next message is measured from this size.
  LastWidth = Message.Args[0];
  LastHeight = Message.Args[1];
  for (size_t i = 0; i < Children.size(); ++i)
    if (TItem* child = Children[i].get()) child->HandleMessage(resize);
}
