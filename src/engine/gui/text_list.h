// TList, rows of text with a selection: scrolling by a selection bar, up and
// down buttons and a scroll bar found among its children by name ("SelBar",
// "UpButton", "DownButton", "ScrollBar"), items at or after EnabledItems shown
// disabled, and an order to sort its items by (text, integer or real).
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "basics/lists.h"
#include "engine/gui/text_items.h"

class TSlider;

namespace sort_as {
enum : int32_t { Text = 0, Integer = 1, Real = 2 };
}

class TList : public TTextGUIItem {
 public:
  static const TItemClass Class;
  static constexpr std::string_view kItemSeparator = "\\&";

  TList(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // Index limited to -1 .. the last enabled item; the rows scroll to show it.
  virtual void Select(int32_t Index);
  virtual void SelectLast();
  // The item goes last; a full list drops its first.
  virtual void AddItem(std::string_view Item);
  virtual void ListFullHook() {}
  virtual void ClearItems();
  // The items in the order of the indices (missing ones empty); the selected item stays selected.
  virtual void Reorder(const TIndArray& Order);

  // Items between "\&"; the selection is kept where it still exists.
  void SetText(std::string_view NewText) override;
  bool UpdateMouse(float X, float Y) override;
  void Draw(TScreen& Screen) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  // The item, or an empty text for an index outside the list.
  const std::string& Item(int32_t I) const;
  // The named part of the list, found among the children; null when missing.
  TGUIItem* Part(std::string_view PartName) const;

  TStringArray Items;
  int32_t ItemCount = 0;
  int32_t Selected = -1;
  int32_t TopIndex = 0;
  int32_t MaxItems = 0;  // 0: no limit
  int32_t EnabledItems = std::numeric_limits<int32_t>::max();
  int32_t VisibleCount = 0;
  uint32_t SelectedTextColor = 0, DisabledTextColor = 0;
  float TextHeight = 0;  // pixels per row
  int32_t SortAs = sort_as::Text;
  bool Scrollable = false;

 protected:
  // The most items the list keeps; 0 for no limit.
  virtual int32_t ItemLimit() const { return MaxItems; }
  // Visible rows, or the list's height, from the item count.
  void UpdateLayout();

 private:
  TSlider* ScrollBar() const;
};
