// Styles of the GUI source filled into its items.
#include "gui_source.h"

#include <string>

#include "build_error.h"
#include "source_files.h"

namespace {

constexpr int kMaxStyleDepth = 8;  // styles naming styles: a loop stops here

// Base's members, then Item's: an item's member replaces the style's, properties merge.
TJsonValue Merged(const TJsonValue& Base, const TJsonValue& Item) {
  TJsonValue result = TJsonValue::Object();
  for (const auto& [name, member] : Base.Members())
    if (name != "properties" && !Item.Find(name)) result.Set(name, member);
  const TJsonValue* baseProperties = Base.Find("properties");
  const TJsonValue* itemProperties = Item.Find("properties");
  if (baseProperties || itemProperties) {
    TJsonValue& properties = result.Set("properties", TJsonValue::Object());
    if (baseProperties)
      for (const auto& [name, value] : baseProperties->Members())
        if (!itemProperties || !itemProperties->Find(name)) properties.Set(name, value);
    if (itemProperties)
      for (const auto& [name, value] : itemProperties->Members()) properties.Set(name, value);
  }
  for (const auto& [name, member] : Item.Members())
    if (name != "properties" && name != "style") result.Set(name, member);
  return result;
}

TJsonValue Styled(const TSourceObject& Styles, const TJsonValue& Item, const std::string& Path, int Depth) {
  if (!Item.IsObject()) throw EBuildError(Path + ": expected an item");
  TJsonValue item = Item;
  if (const TJsonValue* style = Item.Find("style")) {
    if (!style->IsString() || !Styles.Member(style->String()))
      throw EBuildError(Path + ".style: no such style in " + Styles.Path());
    if (Depth >= kMaxStyleDepth) throw EBuildError(Path + ".style: styles name each other in a loop");
    const TJsonValue base = Styled(Styles, *Styles.Member(style->String()), Styles.PathOf(style->String()), Depth + 1);
    item = Merged(base, Item);
  }
  if (const TJsonValue* children = item.Find("children")) {
    if (!children->IsArray()) throw EBuildError(Path + ".children: expected an array of items");
    TJsonValue list = TJsonValue::Array();
    for (size_t i = 0; i < children->Elements().size(); ++i)
      list.Append(Styled(Styles, children->Elements()[i], Path + ".children[" + std::to_string(i) + "]", 0));
    TJsonValue rebuilt = TJsonValue::Object();
    for (const auto& [name, member] : item.Members())
      if (name != "children") rebuilt.Set(name, member);
    rebuilt.Set("children", std::move(list));
    item = std::move(rebuilt);
  }
  return item;
}

}  // namespace

TJsonValue GUIItemJson(const std::filesystem::path& File) {
  const TJsonValue source = ReadJsonSource(File);
  const std::string name = File.filename().string();
  const TSourceObject object(source, name);
  const TJsonValue* styles = object.Member("styles");
  const TJsonValue empty = TJsonValue::Object();
  const TSourceObject styleTable(styles ? *styles : empty, name + ".styles");
  const TJsonValue* gui = object.Member("gui");
  if (!gui) throw EBuildError(name + ": needs the item \"gui\"");
  return Styled(styleTable, *gui, name + ".gui", 0);
}
