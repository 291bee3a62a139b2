// Lists: items, selection, scrolling, the named parts and drawing.
#include "engine/gui/text_list.h"

#include <algorithm>
#include <cmath>

#include "basics/text.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/screen.h"
#include "engine/gui/slider.h"
#include "engine/world/world.h"

const TItemClass TList::Class = {"TList", CreateItemOf<TList>};

namespace {

// This is a lasting empty string, so Item can return a reference for any index.
const std::string kNoItem;

}  // namespace

TList::TList(std::string_view Name, TWorld* World, TItem* Parent) : TTextGUIItem(Name, World, Parent) {}

const std::string& TList::Item(int32_t I) const { return I >= 0 && I < ItemCount ? Items[size_t(I)] : kNoItem; }

TGUIItem* TList::Part(std::string_view PartName) const { return AsGUIItem(FindChild(PartName, false)); }

TSlider* TList::ScrollBar() const { return dynamic_cast<TSlider*>(Part("ScrollBar")); }

void TList::Select(int32_t Index) {
  // With 10 items and EnabledItems 4, indices run from -1 to 3, so Select(7) selects 3. With no
  // items, the only index is -1.
  const int32_t last = std::max(-1, std::min(EnabledItems, ItemCount) - 1);
  const int32_t i = std::clamp(Index, -1, last);
  // Change is posted only for a real change, from an enabled list with OnChange and an event
  // queue.
  if (i != Selected && OnChange && Enabled)
    if (TCommandQueue* queue = Events()) PostGUIEvent(*queue, gui_event::Change, this, i);
  Selected = i;
  // The rows scroll so that Selected falls within TopIndex .. TopIndex + VisibleCount - 1. With
  // VisibleCount 5, selecting 7 from TopIndex 0 gives TopIndex 3.
  if (Selected < TopIndex) TopIndex = std::max(0, Selected);
  if (Selected >= TopIndex + VisibleCount) TopIndex = std::max(0, Selected - VisibleCount + 1);
  if (TSlider* bar = ScrollBar()) {
    bar->SetMaxValue(std::max(1, ItemCount - 1));
    // The bar runs backwards: with 10 items, Selected 2 gives value 7 of 9. UpdateMouse maps a bar
    // change back with ItemCount - Value - 1.
    bar->SetValue(ItemCount == 0 ? 1 : std::max(0, ItemCount - Selected - 1));
  }
}

void TList::SelectLast() { Select(ItemCount - 1); }

void TList::UpdateLayout() {
  if (Scrollable) {
    // Without a row height every row is visible.
    VisibleCount = TextHeight > 0 ? int32_t(std::min(ActualHeight() / TextHeight, float(ItemCount))) : ItemCount;
  } else {
    // A list that cannot scroll grows to hold every row.
    SetSize(Width, float(ItemCount) * TextHeight);
    VisibleCount = ItemCount;
  }
  TopIndex = std::clamp(TopIndex, 0, std::max(0, ItemCount - 1));
}

void TList::AddItem(std::string_view NewItem) {
  const int32_t limit = ItemLimit();
  if (limit > 0 && ItemCount >= limit) {
    // Enough leading items are dropped that the count reaches the limit once the new item is
    // appended. Text loses its first item at the first separator.
    Items.erase(Items.begin(), Items.begin() + (ItemCount - limit + 1));
    const size_t cut = Text.find(kItemSeparator);
    Text.erase(0, cut == std::string::npos ? Text.size() : cut + kItemSeparator.size());
  }
  if (!Items.empty()) Text += kItemSeparator;
  Text += NewItem;
  Items.emplace_back(NewItem);
  ItemCount = int32_t(Items.size());
  UpdateLayout();
  // This runs again only to clamp and scroll the selection to the new count.
  Select(Selected);
}

void TList::ClearItems() {
  Text.clear();
  Items.clear();
  ItemCount = 0;
  TopIndex = 0;
  Select(-1);
}

void TList::SetText(std::string_view NewText) {
  Items.clear();
  TopIndex = 0;
  // An empty text is no items, not one empty item.
  if (!NewText.empty()) SplitString(NewText, kItemSeparator, Items, true);
  const int32_t limit = ItemLimit();
  // Unlike AddItem, SetText drops the extra items from the end.
  if (limit > 0 && int32_t(Items.size()) > limit) Items.resize(size_t(limit));
  ItemCount = int32_t(Items.size());
  Text.clear();
  // Text is rebuilt from the items that are kept, so it always matches Items.
  for (int32_t i = 0; i < ItemCount; ++i) {
    if (i > 0) Text += kItemSeparator;
    Text += Items[size_t(i)];
  }
  ShownText = Text;
  UpdateLayout();
  Select(Selected);
}

void TList::Reorder(const TIndArray& Order) {
  std::string joined;
  int32_t selected = -1;
  // Order[i] is the old index of the item that goes to place i. The old selection is followed to
  // its new place, or becomes -1 if it is absent.
  for (size_t i = 0; i < Order.size(); ++i) {
    if (i > 0) joined += kItemSeparator;
    joined += Item(Order[i]);
    if (Selected >= 0 && Order[i] == Selected) selected = int32_t(i);
  }
  // The remapped selection is set before SetText, so SetText's Select keeps it without posting
  // Change.
  Selected = selected;
  SetText(joined);
}

bool TList::UpdateMouse(float X, float Y) {
  const bool result = TTextGUIItem::UpdateMouse(X, Y);
  const float top = ActualTop();
  // While the list is pressed, the mouse above it moves the selection up one per update and below
  // it moves it down one. Inside, it picks the row under the mouse: with top 100, rows of 20, Y
  // 145 and TopIndex 3, that is row 2 + 3 = 5.
  if (Pressed && Y != kNoMouse) {
    if (Y < top)
      Select(Selected - 1);
    else if (Y >= top + ActualHeight())
      Select(Selected + 1);
    else if (TextHeight > 0)  // no row height: no row under the mouse
      Select(std::max(0, int32_t(std::trunc((Y - top) / TextHeight)) + TopIndex));
  } else if (const TCommandQueue* queue = Events()) {
    const TGUIItem* up = Part("UpButton");
    const TGUIItem* down = Part("DownButton");
    TSlider* bar = ScrollBar();
    for (int32_t i = 0; i < queue->Count(); ++i) {
      const TCommand& event = (*queue)[i];
      const TGUIItem* from = GUIEventItem(event);
      // A missing part is null, and the from check keeps an event with no item from matching it.
      if (event.Code == gui_event::Click && from && from == up)
        Select(std::max(0, Selected - 1));
      else if (event.Code == gui_event::Click && from && from == down)
        Select(Selected + 1);
      else if (event.Code == gui_event::Change && from && from == bar)
        Select(ItemCount - bar->Value - 1);
    }
  }
  // The selection bar follows the selected row. With no selection it is placed above the first
  // row, where Draw hides it.
  if (TGUIItem* bar = Part("SelBar")) bar->SetLeftTop(0, float(Selected - TopIndex) * TextHeight);
  return result;
}

void TList::Draw(TScreen& Screen) {
  if (TGUIItem* bar = Part("SelBar")) {
    if (ItemCount > 0 && Selected >= 0)
      bar->Show();
    else
      bar->Hide();
  }
  TTextGUIItem::Draw(Screen);
  if (ItemCount == 0) return;
  Screen.RenderPasses = RenderPasses;
  Screen.SetFont(Screen.GetFont(World ? World->Resources.get() : nullptr, UVMap, CharMapResource, XScale, YScale));
  const float left = ActualLeft(), top = ActualTop();
  auto row = [&](int32_t index, uint32_t colour) {
    Screen.SetColor(index >= EnabledItems ? DisabledTextColor : colour);
    Screen.DrawColoredText(Items[size_t(index)], left, top + float(index - TopIndex) * TextHeight);
  };
  const int32_t end = std::min(ItemCount, TopIndex + VisibleCount);
  // The selected row is drawn first, in its own colour. An item at or after EnabledItems is drawn
  // in the disabled colour even when selected.
  if (Selected >= TopIndex && Selected < end) row(Selected, SelectedTextColor);
  for (int32_t i = TopIndex; i < end; ++i)
    if (i != Selected) row(i, Color);
}

int32_t TList::SetProperties(const TProperties& List) {
  // These values are read before the base call, because the base ends with SetText, whose
  // ItemLimit and UpdateLayout use them.
  MaxItems = std::max(0, GetPropertyValue(List, "Max items", 0));
  EnabledItems = GetPropertyValue(List, "Enabled items", std::numeric_limits<int32_t>::max());
  SelectedTextColor = uint32_t(GetPropertyValue(List, "Selected text color", 0));
  DisabledTextColor = uint32_t(GetPropertyValue(List, "Disabled text color", 0));
  TextHeight = std::max(0.0f, GetPropertySingle(List, "Text height", 0));
  // Values outside 0..2 are clamped, so Sort always meets one of the three sort_as kinds.
  SortAs = std::clamp(GetPropertyValue(List, "Sort as (Str, Int, Float)", sort_as::Text), 0, 2);
  Scrollable = GetPropertyBool(List, "Scrollable", false);
  return TTextGUIItem::SetProperties(List);
}

void TList::GetProperties(TProperties& List) const {
  TTextGUIItem::GetProperties(List);
  AddProperty(List, "Max items", ptInteger, MaxItems);
  AddProperty(List, "Enabled items", ptInteger, EnabledItems);
  AddProperty(List, "Selected text color", ptColor, int32_t(SelectedTextColor));
  AddProperty(List, "Disabled text color", ptColor, int32_t(DisabledTextColor));
  AddSingleProperty(List, "Text height", TextHeight);
  AddProperty(List, "Sort as (Str, Int, Float)", ptInteger, SortAs);
  AddProperty(List, "Scrollable", ptBoolean, Scrollable);
}
