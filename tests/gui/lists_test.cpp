// Lists, tables, message logs and zooming messages: selection limits and
// scrolling, capacity, rows without a row height, sorting as text, integer
// or real with the selection following, table columns sorted together, the
// log's fading and hiding, and the zoom about the centre.
#include <gtest/gtest.h>

#include "engine/gui/editor.h"
#include "engine/gui/messages_list.h"
#include "engine/gui/screen.h"
#include "engine/gui/slider.h"
#include "engine/gui/table.h"
#include "engine/gui/text_list.h"
#include "engine/gui/zooming_message.h"
#include "engine/scenery/fader.h"
#include "engine/world/scene_json.h"
#include "gui/widget_fixture.h"

namespace {

class ListsTest : public TWidgetFixture {
 protected:
  TTable* AddTable(std::initializer_list<int32_t> SortAs) {
    TTable* table = Add<TTable>();
    for (int32_t kind : SortAs) {
      auto column = NewItem<TList>("Column", &World);
      column->SortAs = kind;
      table->AddChild(std::move(column));
    }
    return table;
  }
};

TEST_F(ListsTest, SelectionStaysWithinTheEnabledItems) {
  TList* list = Add<TList>({Flag("On change", true)});
  list->SetText("a\\&b\\&c\\&d");
  ASSERT_EQ(list->ItemCount, 4);
  list->Select(10);
  EXPECT_EQ(list->Selected, 3);
  list->Select(-7);
  EXPECT_EQ(list->Selected, -1);
  list->EnabledItems = 2;
  list->Select(10);
  EXPECT_EQ(list->Selected, 1);
  list->EnabledItems = -5;  // from a file
  list->Select(2);
  EXPECT_EQ(list->Selected, -1);
  // Each change of the selection is posted once, with the new index.
  int32_t changes = 0;
  for (int32_t i = 0; i < Events.Count(); ++i) changes += Events[i].Code == gui_event::Change;
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(Events[Events.Count() - 1].Args[2], -1);
  // An empty text is no items.
  list->SetText("");
  EXPECT_EQ(list->ItemCount, 0);
}

TEST_F(ListsTest, FullListDropsItsFirstItem) {
  TList* list = Add<TList>({Int("Max items", 3)});
  for (const char* item : {"a", "b", "c", "d"}) list->AddItem(item);
  ASSERT_EQ(list->ItemCount, 3);
  EXPECT_EQ(list->Items[0], "b");
  EXPECT_EQ(list->Text, "b\\&c\\&d");
  list->SetText("1\\&2\\&3\\&4\\&5");
  EXPECT_EQ(list->ItemCount, 3);
}

TEST_F(ListsTest, ScrollingKeepsTheSelectionInViewAndDrawsOnlyExistingRows) {
  TList* list = Add<TList>(FontProperties({Flag("Scrollable", true), Real("Text height", 16), Real("Height", 48)}));
  auto bar = NewItem<TSlider>("ScrollBar", &World);
  list->AddChild(std::move(bar));
  list->SetText("A\\&AA\\&A\\&AA\\&A\\&AA");
  EXPECT_EQ(list->VisibleCount, 3);
  list->Select(5);
  EXPECT_EQ(list->TopIndex, 3);
  auto* scrollBar = static_cast<TSlider*>(list->Part("scrollbar"));
  EXPECT_EQ(scrollBar->MaxValue, 5);
  EXPECT_EQ(scrollBar->Value, 0);
  list->Select(0);
  EXPECT_EQ(list->TopIndex, 0);
  EXPECT_EQ(scrollBar->Value, 5);
  GUI->Render();
  int32_t rows = 0;
  for (int32_t i = 0; i < GUI->Screen->PrimitiveCount(); ++i)
    rows += GUI->Screen->Primitive(i).Kind == plane_kind::ColoredText;
  EXPECT_EQ(rows, 3);

  // Without a row height every row is visible and the mouse selects none.
  list->TextHeight = 0;
  list->SetText("A\\&A\\&A");
  EXPECT_EQ(list->VisibleCount, 3);
  Events.Post(gui_event::ButtonDown);
  Frame(2, 20);
  EXPECT_EQ(list->Selected, 0);
}

TEST_F(ListsTest, MouseSelectsTheRowUnderIt) {
  TList* list = Add<TList>({Flag("Scrollable", true), Real("Text height", 10), Real("Height", 40), Real("Width", 50)});
  list->SetText("a\\&b\\&c\\&d\\&e");
  Events.Post(gui_event::ButtonDown);
  Frame(5, 25);
  EXPECT_EQ(list->Selected, 2);
  Frame(5, 60);  // held below the list: one down a frame
  EXPECT_EQ(list->Selected, 3);
}

TEST_F(ListsTest, TableSortsItsColumnsTogether) {
  struct TCase {
    int32_t SortAs;
    const char* Keys;
    const char* SortedKeys;
    const char* SortedNames;
  };
  const TCase cases[] = {
      {sort_as::Text, "b\\&c\\&a", "a\\&b\\&c", "z\\&x\\&y"},
      {sort_as::Integer, "9\\&10\\&-1", "-1\\&9\\&10", "z\\&x\\&y"},
      {sort_as::Real, "2,5\\&10.25\\&junk", "junk\\&2,5\\&10.25", "z\\&x\\&y"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    TTable* table = AddTable({c.SortAs, sort_as::Text});
    table->SetText(std::string(c.Keys) + "^/x\\&y\\&z");
    ASSERT_EQ(table->FilledColumns, 2);
    TList* keys = table->Column(0);
    keys->Select(2);  // the row of "z"
    table->Sort(0, true);
    EXPECT_EQ(keys->Text, c.SortedKeys);
    EXPECT_EQ(table->Column(1)->Text, c.SortedNames);
    EXPECT_EQ(keys->Selected, 0);  // the selected row moved to the top
  }
}

TEST_F(ListsTest, TableReadsMissingEntriesAsEmpty) {
  TTable* table = AddTable({sort_as::Integer, sort_as::Text});
  table->SetText("3\\&1\\&2^/c");  // the second column is shorter
  table->Sort(0, false);
  EXPECT_EQ(table->Column(0)->Text, "3\\&2\\&1");
  EXPECT_EQ(table->Column(1)->Text, "c\\&\\&");
  table->Sort(7, true);  // no such column: nothing moves
  EXPECT_EQ(table->Column(0)->Text, "3\\&2\\&1");
  // An empty text empties the filled columns.
  table->SetText("");
  EXPECT_EQ(table->FilledColumns, 0);
  EXPECT_EQ(table->Column(0)->ItemCount, 0);
  // More pieces than columns: the extra ones are left out.
  table->SetText("1^/2^/3");
  EXPECT_EQ(table->FilledColumns, 2);
}

TEST_F(ListsTest, MessageLogHidesAfterItsTimeoutAndKeepsABoundedHistory) {
  TMessagesList* log = Add<TMessagesList>({Int("Hide timeout", 100)});
  log->AddItem("first");
  log->AddItem("second");
  EXPECT_EQ(log->Selected, 1);
  for (int tick = 0; tick < 100; ++tick) log->Process();
  EXPECT_TRUE(log->Flags & item_flag::Visible);
  log->Process();
  EXPECT_FALSE(log->Flags & item_flag::Visible);
  log->AddItem("third");
  EXPECT_TRUE(log->Flags & item_flag::Visible);

  // "Max items" 0 is no limit for a list, but a log stays bounded.
  for (int32_t i = 0; i < 1000; ++i) log->AddItem("line");
  EXPECT_EQ(log->ItemCount, TMessagesList::kMaxLogItems);
  EXPECT_EQ(log->Selected, TMessagesList::kMaxLogItems - 1);
}

TEST_F(ListsTest, MessageLogFadesThroughItsFader) {
  TMessagesList* log = Add<TMessagesList>(
      {Int("Hide timeout", 5), Int("Color", int32_t(0xFF102030)), Flag("Process while paused", true)});
  auto fader = NewItem<TFader>("Fader", &World);
  fader->FadeInSpeed = fader->FadeOutSpeed = 0.25f;
  TFader* f = static_cast<TFader*>(log->AddChild(std::move(fader)));
  f->Hide();
  for (int tick = 0; tick < 8; ++tick) log->Process();
  log->AddItem("hello");
  log->Process();
  EXPECT_GT(f->FadeLevel, 0);
  EXPECT_LT(f->FadeLevel, 1);
  EXPECT_EQ(log->Color & 0x00FFFFFF, 0x102030u);
  EXPECT_EQ(log->Color >> 24, uint32_t(std::round(255 * f->FadeLevel)));
  for (int tick = 0; tick < 20; ++tick) log->Process();
  EXPECT_FALSE(f->Flags & item_flag::Visible);
  EXPECT_FALSE(log->Flags & item_flag::Visible);
  // The stored colour is the undimmed one.
  TProperties list;
  log->GetProperties(list);
  EXPECT_EQ(uint32_t(FindProperty(list, "Color")->Value), 0xFF102030u);
}

TEST_F(ListsTest, ZoomingMessageGrowsThenFadesAndHides) {
  TZoomingMessage* message = Add<TZoomingMessage>(FontProperties(
      {Real("Zoom speed", 0.1f), Real("Fade speed", 0.5f), Real("Left", 100), Real("Top", 50), Int("Color", -1)}));
  message->SetText("AA");
  message->StartZoom();
  EXPECT_FLOAT_EQ(message->XScale, 0);
  message->Process();
  EXPECT_NEAR(message->Left, 100 + 16 * 0.9f * 0.5f, 1e-3);  // about the centre
  for (int tick = 1; tick < 11; ++tick) message->Process();
  EXPECT_FALSE(message->Zooming);
  EXPECT_TRUE(message->Fading);
  EXPECT_FLOAT_EQ(message->XScale, 128);
  for (int tick = 0; tick < 3; ++tick) message->Process();
  EXPECT_FALSE(message->Flags & item_flag::Visible);
  EXPECT_TRUE(message->Invisible);

  // No zoom speed: full size at once.
  TZoomingMessage* still = Add<TZoomingMessage>(FontProperties({Real("Fade speed", 0.1f)}));
  still->StartZoom();
  still->Process();
  EXPECT_FLOAT_EQ(still->XScale, 128);
}

}  // namespace

namespace {

// Scene files name the widgets: a table of two columns and an editor built back from their JSON.
TEST_F(ListsTest, WidgetsComeBackFromTheirSceneJson) {
  TTable* table = AddTable({sort_as::Integer, sort_as::Text});
  table->SetText("2\\&1^/b\\&a");
  TEditor* editor = Add<TEditor>({Int("Max length", 12)});
  editor->TextLabel()->SetText("name");
  std::string error;
  auto tableCopy = ItemFromJson(World, ItemToJson(*table), error);
  ASSERT_TRUE(tableCopy) << error;
  auto* builtTable = dynamic_cast<TTable*>(tableCopy.get());
  ASSERT_NE(builtTable, nullptr);
  EXPECT_EQ(builtTable->ColumnCount, 2);
  ASSERT_NE(builtTable->Column(1), nullptr);
  EXPECT_EQ(builtTable->Column(1)->Text, "b\\&a");
  auto editorCopy = ItemFromJson(World, ItemToJson(*editor), error);
  ASSERT_TRUE(editorCopy) << error;
  auto* builtEditor = dynamic_cast<TEditor*>(editorCopy.get());
  ASSERT_NE(builtEditor, nullptr);
  EXPECT_EQ(builtEditor->MaxLength, 12);
  EXPECT_EQ(builtEditor->ChildCount(), 1);  // the stored label took the constructor's place
  EXPECT_EQ(builtEditor->GetText(), "name");
}

}  // namespace
