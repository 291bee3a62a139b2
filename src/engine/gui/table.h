// TTable, columns made of TList children that are filled from one text
// (columns between "^/", items between "\&") and sorted together, so that a
// row stays a row.
#pragma once

#include <cstdint>
#include <string_view>

#include "basics/lists.h"
#include "engine/gui/text_items.h"

class TList;

class TTable : public TTextGUIItem {
 public:
  static const TItemClass Class;
  static constexpr std::string_view kColumnSeparator = "^/";

  TTable(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // Sorts by the column's items as its SortAs reads them; every filled column follows.
  virtual void Sort(int32_t Column, bool Ascending);
  virtual void SetFilledColumns(int32_t N);

  // Column I is the list child at I; null for a gap.
  TList* Column(int32_t I) const;

  void SetText(std::string_view NewText) override;
  // A list put at I becomes column I.
  TItem* SetChild(int32_t I, std::unique_ptr<TItem> C) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  int32_t ColumnCount = 0;
  int32_t FilledColumns = 0;
  int32_t SortedBy = -1;
  bool Ascending = true;

 private:
  TStringArray Pieces_;
  TIndArray Order_;
  TIndArray IntKeys_;
  TSingleArray SingleKeys_;
  TStringArray TextKeys_;
};
