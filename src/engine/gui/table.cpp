// Tables: filling the columns and sorting them together.
#include "engine/gui/table.h"

#include <algorithm>
#include <charconv>

#include "basics/index_sort.h"
#include "basics/text.h"
#include "engine/gui/text_list.h"

const TItemClass TTable::Class = {"TTable", CreateItemOf<TTable>};

namespace {

// The trimmed text must parse as a whole int32_t, or the key is 0. A fraction, an empty cell or an
// out-of-range number therefore sorts with real zeros. For example, " 42 " gives 42, while "4.5"
// and "4x" both give 0.
int32_t IntOf(const std::string& Text) {
  const std::string trimmed = TrimSpaces(Text);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return error == std::errc() && end == trimmed.data() + trimmed.size() ? value : 0;
}

// Either decimal mark, whatever the locale.
float SingleOf(const std::string& Text) {
  // Commas become points before parsing, so "2,5" reads as 2.5. As in IntOf, text that does not
  // parse to its end gives 0: "1,000.5" becomes "1.000.5" and reads as 0.
  std::string trimmed = TrimSpaces(Text);
  std::replace(trimmed.begin(), trimmed.end(), ',', '.');
  float value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return error == std::errc() && end == trimmed.data() + trimmed.size() ? value : 0;
}

}  // namespace

TTable::TTable(std::string_view Name, TWorld* World, TItem* Parent) : TTextGUIItem(Name, World, Parent) {}

TList* TTable::Column(int32_t I) const {
  // The index must be below both ColumnCount and the child count. A child at that place that is
  // not a TList also gives null.
  return I >= 0 && I < std::min(ColumnCount, ChildCount()) ? dynamic_cast<TList*>(Child(I)) : nullptr;
}

TItem* TTable::SetChild(int32_t I, std::unique_ptr<TItem> C) {
  // The type is tested before the move, because C is empty afterwards.
  const bool isList = dynamic_cast<TList*>(C.get()) != nullptr;
  TItem* child = TTextGUIItem::SetChild(I, std::move(C));
  // Only a list placed at or after FilledColumns raises ColumnCount, to I + 1, and it never lowers
  // it. For example, with ColumnCount 2, a list set at 4 makes ColumnCount 5, and places 2 and 3
  // stay gaps unless they hold lists.
  if (child && isList && I >= FilledColumns) ColumnCount = std::max(ColumnCount, I + 1);
  return child;
}

void TTable::SetFilledColumns(int32_t N) { FilledColumns = std::clamp(N, 0, ColumnCount); }

void TTable::SetText(std::string_view NewText) {
  Text.assign(NewText);
  ShownText.assign(NewText);
  // An empty text has no pieces: the columns filled so far are emptied.
  const int32_t pieces = NewText.empty() ? 0 : SplitString(NewText, kColumnSeparator, Pieces_, true);
  // This loop runs before FilledColumns changes, so columns filled by the last text but given no
  // piece now are emptied. For example, three filled columns and a new text of two pieces empty
  // column 2.
  for (int32_t i = 0; i < FilledColumns; ++i)
    if (TList* column = Column(i); column && i >= pieces) column->SetText({});
  SetFilledColumns(pieces);
  for (int32_t i = 0; i < FilledColumns; ++i)
    if (TList* column = Column(i)) column->SetText(Pieces_[size_t(i)]);
}

void TTable::Sort(int32_t ColumnIndex, bool NewAscending) {
  // Both values are stored even when the column is missing, so GetProperties still reports them.
  SortedBy = ColumnIndex;
  Ascending = NewAscending;
  const TList* sorted = Column(ColumnIndex);
  if (!sorted) return;
  // Rows as long as the longest filled column; missing entries read as empty.
  int32_t rows = 0;
  for (int32_t i = 0; i < FilledColumns; ++i)
    if (const TList* column = Column(i)) rows = std::max(rows, column->ItemCount);
  rows = std::max(rows, sorted->ItemCount);
  // Every column reads items past its end as empty, so a short sorted column gives empty (or 0)
  // keys for the extra rows.
  Order_.assign(size_t(rows), 0);
  switch (sorted->SortAs) {
    case sort_as::Integer:
      IntKeys_.resize(size_t(rows));
      for (int32_t r = 0; r < rows; ++r) IntKeys_[size_t(r)] = IntOf(sorted->Item(r));
      SortIndexByInts(rows, IntKeys_, Order_, Ascending);
      break;
    case sort_as::Real:
      SingleKeys_.resize(size_t(rows));
      for (int32_t r = 0; r < rows; ++r) SingleKeys_[size_t(r)] = SingleOf(sorted->Item(r));
      SortIndexBySingles(rows, SingleKeys_, Order_, Ascending);
      break;
    default:
      TextKeys_.resize(size_t(rows));
      for (int32_t r = 0; r < rows; ++r) TextKeys_[size_t(r)] = sorted->Item(r);
      SortIndexByStrings(rows, TextKeys_, Order_, Ascending);
      break;
  }
  // One order for every filled column keeps each row together. Reorder pads a column shorter than
  // rows with empty items, so all filled columns come out rows long.
  for (int32_t i = 0; i < FilledColumns; ++i)
    if (TList* column = Column(i)) column->Reorder(Order_);
}

int32_t TTable::SetProperties(const TProperties& List) {
  TTextGUIItem::SetProperties(List);
  // The key names here must match those in GetProperties so that properties read back what was
  // written.
  SortedBy = GetPropertyValue(List, "Sorted by", -1);
  Ascending = GetPropertyBool(List, "Accending", true);
  // The base call has already run SetText (virtual), so the columns hold their items before this
  // sort.
  if (SortedBy != -1) Sort(SortedBy, Ascending);
  return 0;
}

void TTable::GetProperties(TProperties& List) const {
  TTextGUIItem::GetProperties(List);
  AddProperty(List, "Sorted by", ptInteger, SortedBy);
  AddProperty(List, "Accending", ptBoolean, Ascending);
}
