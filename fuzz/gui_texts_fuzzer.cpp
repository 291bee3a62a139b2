// GUI text table: the input is a table of texts given to SetTexts (fields
// between zero bytes, a name then its text, entry after entry) on a GUI with
// every text widget, plain and coloured, unwrapped and wrapped by characters
// and by words, lists, a message log, a table of three columns and a zooming
// message. The GUI is then drawn, moused over, ticked and drawn again at a
// size of one pixel. A label named like an entry shows the last such entry's
// text (names compare without regard to letter case).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "basics/text.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/messages_list.h"
#include "engine/gui/table.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "engine/gui/zooming_message.h"
#include "engine/world/world.h"
#include "gui/gui_test_support.h"

namespace {

constexpr int32_t kTicks = 8;

// The table's entries: zero bytes separate the fields, which alternate name and text.
std::vector<TGUIText> ParseTable(std::string_view input) {
  std::vector<TGUIText> table;
  bool name = true;
  while (!input.empty() || !name) {
    const size_t end = std::min(input.find('\0'), input.size());
    const std::string field(input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
    if (name)
      table.push_back({field, {}});
    else
      table.back().Text = field;
    name = !name;
  }
  return table;
}

struct TTextsHarness {
  TTextsHarness() : World(nullptr), GUI(NewItem<TGUI>("GUI", &World)) {
    std::tie(FontIndex, MapIndex) = AddTestFont(*World.Resources, Font);
    GUI->SetInput(nullptr, &Events);
    Resize(640, 480);
    for (bool colored : {false, true}) {
      Add<TLabel>(GUI.get(), "Label", colored, wrap_mode::None);
      Add<TLabel>(GUI.get(), "Chars", colored, wrap_mode::Characters, {{"Width", 20}});
      Add<TLabel>(GUI.get(), "Words", colored, wrap_mode::Words, {{"Width", 30}});
      Add<TSwitchLabel>(GUI.get(), "Switch", colored, wrap_mode::Words, {{"Width", 30}});
      Add<TList>(GUI.get(), "List", colored, 0, {{"Max items", 5}, {"Text height", 16}, {"Scrollable", 1}});
      Add<TMessagesList>(GUI.get(), "Log", colored, 0, {{"Text height", 16}, {"Hide timeout", 3}});
      Add<TZoomingMessage>(GUI.get(), "Zoom", colored, wrap_mode::Words,
                           {{"Width", 50}, {"Fade speed", 0.25f}, {"Zoom speed", 0.5f}});
      TTable* table = Add<TTable>(GUI.get(), "Table", colored, 0, {{"Sorted by", 1}});
      for (int32_t column = 0; column < 3; ++column)
        Add<TList>(table, "Column", colored, 0, {{"Text height", 16}, {"Sort as (Str, Int, Float)", float(column)}});
    }
  }
  ~TTextsHarness() { GUI.reset(); }

  struct TSetting {
    const char* Name;
    float Value;
  };

  // A widget of the test font; numbers given as settings go to the property of their type.
  template <typename TKind>
  TKind* Add(TItem* parent, const char* name, bool colored, int32_t wrap, std::vector<TSetting> settings = {}) {
    auto item = NewItem<TKind>(name, &World);
    TProperties list;
    item->GetProperties(list);
    settings.push_back({"Colored", colored ? 1.0f : 0.0f});
    settings.push_back({"Text wrapping mode", float(wrap)});
    settings.push_back({"UVMap", float(FontIndex)});
    settings.push_back({"Characters mapping", float(MapIndex)});
    settings.push_back({"X scale", 128});
    settings.push_back({"Y scale", 128});
    for (const TSetting& setting : settings)
      if (TProperty* target = FindProperty(list, setting.Name)) {
        if (target->Code() == ptReal)
          target->Value = std::bit_cast<int32_t>(setting.Value);
        else
          target->Value = int32_t(setting.Value);
      }
    item->SetProperties(list);
    return static_cast<TKind*>(parent->AddChild(std::move(item)));
  }

  void Resize(int32_t width, int32_t height) { GUI->HandleMessage({gui_event::WindowSize, {width, height, 0}}); }

  TTestFont Font;
  int32_t FontIndex = -1, MapIndex = -1;
  TWorld World;
  TCommandQueue Events;
  std::unique_ptr<TGUI> GUI;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTextsHarness harness;
  TGUI& gui = *harness.GUI;
  const std::vector<TGUIText> table = ParseTable(std::string_view(reinterpret_cast<const char*>(data), size));
  gui.SetTexts(table);
  // Labels show the last entry of their name (lists and tables keep their items
  // their own way, switch labels show the first variant).
  TItems found;
  for (const TGUIText& entry : table) {
    found.clear();
    const std::string name = entry.Name.substr(0, kPropertyNameMaxLength);
    gui.FindChildren(name, found);
    const TGUIText* last = &entry;
    for (const TGUIText& other : table)
      if (SameText(other.Name.substr(0, kPropertyNameMaxLength), name)) last = &other;
    for (TItem* item : found)
      if (auto* label = dynamic_cast<TWrappingText*>(item);
          label && !dynamic_cast<TSwitchLabel*>(item) && label->Text != last->Text)
        std::abort();
  }
  found.clear();
  gui.FindChildren("Zoom", found);
  for (TItem* item : found) static_cast<TZoomingMessage*>(item)->StartZoom();
  gui.Render();
  for (int32_t i = 0; i < kTicks; ++i) {
    gui.UpdateMouse(float(i * 40), float(i * 30));
    gui.Process();
    harness.Events.Reset();
  }
  harness.Resize(1, 1);
  gui.Render();
  return 0;
}
