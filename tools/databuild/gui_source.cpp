// Styles of the GUI source filled into its items.
#include "gui_source.h"

#include <string>
#include <vector>

#include "build_error.h"
#include "source_files.h"

namespace {

// Depth counts style-to-style steps and starts again at 0 for each child.
constexpr int kMaxStyleDepth = 8;  // styles naming styles: a loop stops here

// Base's members, then Item's: an item's member replaces the style's, properties merge.
TJsonValue Merged(const TJsonValue& Base, const TJsonValue& Item) {
  // Base {w:1, properties:{a:1,b:2}} and Item {w:3, style:"s", properties:{b:5}} give
  // {properties:{a:1,b:5}, w:3}. The Item's "style" member is never copied.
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

// A "Text" written as a list of entries becomes the one text lists and switch
// labels split again: the entries joined by "\\&".
TJsonValue WithJoinedText(const TJsonValue& Item, const std::string& Path) {
  const TJsonValue* properties = Item.Find("properties");
  // When "properties" is not an object, or "Text" is not a list, the item comes back unchanged.
  const TJsonValue* text = properties && properties->IsObject() ? properties->Find("Text") : nullptr;
  if (!text || !text->IsArray()) return Item;
  std::string joined;
  for (size_t i = 0; i < text->Elements().size(); ++i) {
    const TJsonValue& entry = text->Elements()[i];
    if (!entry.IsString()) throw EBuildError(Path + ".properties.Text[" + std::to_string(i) + "]: expected a text");
    // ["A","B"] becomes the five characters A\&B.
    if (i > 0) joined += "\\&";
    joined += entry.String();
  }
  TJsonValue rebuiltProperties = TJsonValue::Object();
  for (const auto& [name, value] : properties->Members())
    rebuiltProperties.Set(name, name == "Text" ? TJsonValue(joined) : value);
  TJsonValue rebuilt = TJsonValue::Object();
  for (const auto& [name, member] : Item.Members())
    rebuilt.Set(name, name == "properties" ? rebuiltProperties : member);
  return rebuilt;
}

TJsonValue Styled(const TSourceObject& Styles, const TJsonValue& Item, const std::string& Path, int Depth) {
  if (!Item.IsObject()) throw EBuildError(Path + ": expected an item");
  TJsonValue item = Item;
  if (const TJsonValue* style = Item.Find("style")) {
    if (!style->IsString() || !Styles.Member(style->String()))
      throw EBuildError(Path + ".style: no such style in " + Styles.Path());
    // This runs once per style in a chain, so up to 8 chained styles resolve and a ninth fails; a
    // loop of any length reaches the limit.
    if (Depth >= kMaxStyleDepth) throw EBuildError(Path + ".style: styles name each other in a loop");
    // The style is resolved with its own path, so an error inside a style points into the styles
    // table.
    const TJsonValue base = Styled(Styles, *Styles.Member(style->String()), Styles.PathOf(style->String()), Depth + 1);
    item = Merged(base, Item);
  }
  // Joining happens after the merge, so a "Text" list inherited from a style is joined too.
  item = WithJoinedText(item, Path);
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

// The GUI part files of the folder, in name order.
std::vector<std::filesystem::path> GUIPartFiles(const std::filesystem::path& Folder) {
  std::vector<std::filesystem::path> parts;
  for (const std::filesystem::path& file : JsonSourcesIn(Folder))
    if (file.filename().string().starts_with("gui_")) parts.push_back(file);
  return parts;
}

}  // namespace

TJsonValue GUIItemJson(const std::filesystem::path& File) {
  const TJsonValue source = ReadJsonSource(File);
  const std::string name = File.filename().string();
  const TSourceObject object(source, name);
  const TJsonValue* styles = object.Member("styles");
  const TJsonValue empty = TJsonValue::Object();
  // A missing "styles" member becomes an empty table, so any "style" reference then fails with "no
  // such style".
  const TSourceObject styleTable(styles ? *styles : empty, name + ".styles");
  const TJsonValue* gui = object.Member("gui");
  if (!gui) throw EBuildError(name + ": needs the item \"gui\"");
  TJsonValue item = Styled(styleTable, *gui, name + ".gui", 0);

  // The parts' items come first, so that the GUI file's screens are drawn over them.
  TJsonValue children = TJsonValue::Array();
  // Part files are looked up in the GUI file's own folder.
  for (const std::filesystem::path& partFile : GUIPartFiles(File.parent_path())) {
    const TJsonValue partSource = ReadJsonSource(partFile);
    const std::string partName = partFile.filename().string();
    const TSourceObject part(partSource, partName);
    // The part's own styles, then those of the GUI file it adds to.
    TJsonValue partStyles = styleTable.Value();
    if (const TJsonValue* own = part.Member("styles")) {
      if (!own->IsObject()) throw EBuildError(partName + ".styles: expected an object of styles");
      // A later member of the same name is the one found.
      for (const auto& [styleName, style] : own->Members()) partStyles.Set(styleName, style);
    }
    const TSourceObject partTable(partStyles, partName + ".styles");
    const std::vector<TJsonValue>& items = part.Array("items");
    for (size_t i = 0; i < items.size(); ++i)
      children.Append(Styled(partTable, items[i], partName + ".items[" + std::to_string(i) + "]", 0));
  }
  if (const TJsonValue* own = item.Find("children")) {
    if (!own->IsArray()) throw EBuildError(name + ".gui.children: expected an array of items");
    for (const TJsonValue& child : own->Elements()) children.Append(child);
  }
  TJsonValue result = TJsonValue::Object();
  for (const auto& [member, value] : item.Members())
    if (member != "children") result.Set(member, value);
  // The combined list replaces the GUI item's own children and is set after its other members.
  result.Set("children", std::move(children));
  return result;
}
