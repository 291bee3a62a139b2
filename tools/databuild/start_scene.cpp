// Templates merged into the start scene's source.
#include "start_scene.h"

#include <vector>

#include "gui_source.h"
#include "source_files.h"

// The scene's root items are copied, each template is merged in by name in file order, then
// gui.json last. The scene's other members are copied around the new list.
TJsonValue StartSceneJson(const std::filesystem::path& SceneFile, const std::filesystem::path& TemplateFolder) {
  const TJsonValue source = ReadJsonSource(SceneFile);
  const TSourceObject scene(source, SceneFile.filename().string());
  std::vector<TJsonValue> items = scene.Array("items");
  // An item replaces the first earlier item whose "name" equals its own and keeps that item's
  // place. Non-objects and items without a name are always appended.
  auto add = [&items](const TJsonValue& Item) {
    const TJsonValue* name = Item.IsObject() ? Item.Find("name") : nullptr;
    for (TJsonValue& earlier : items)
      if (name && earlier.IsObject() && earlier.Find("name") && *earlier.Find("name") == *name) {
        earlier = Item;
        return;
      }
    items.push_back(Item);
  };
  for (const std::filesystem::path& file : JsonSourcesIn(TemplateFolder)) {
    const TJsonValue templates = ReadJsonSource(file);
    const TSourceObject object(templates, "templates/" + file.filename().string());
    // A template with a "class" member is itself one item; any other file contributes its "items",
    // or nothing when it has none.
    if (object.Member("class")) {
      add(templates);
    } else {
      for (const TJsonValue& item : object.Array("items")) add(item);
    }
  }
  // The GUI's screens are a source of their own, written with styles.
  const std::filesystem::path guiFile = SceneFile.parent_path() / "gui.json";
  if (std::filesystem::exists(guiFile)) add(GUIItemJson(guiFile));
  // All members but "items" are copied first, so "items" is set after them.
  TJsonValue result = TJsonValue::Object();
  for (const auto& [name, member] : source.Members())
    if (name != "items") result.Set(name, member);
  TJsonValue& list = result.Set("items", TJsonValue::Array());
  for (TJsonValue& item : items) list.Append(std::move(item));
  return result;
}
