/*
 * Reads and writes a font's header, which carries its texture's name beside the format and count.
 * It keeps TextureIndex pointing at that texture as the database removes, moves or merges entries.
 * The stream holds the name, not the index, so the link is found again by name on each load.
 */
#include "engine/resources/font_resource.h"

#include <string>

#include "basics/data_stream.h"
#include "basics/name_field.h"
#include "engine/resources/resource_manager.h"

const TResourceClass TFontResource::Class{"TFontResource", 40, &CreateResourceOf<TFontResource>};

int TFontResource::LoadFromStream(TDStream& stream) {
  std::string textureName;
  if (ReadFields(stream, {&Format_, &Count}) != kStatusOk ||
      ReadNameField(stream, textureName) != kStatusOk)
    return kStatusReadFailed;
  // Without a manager the link is -1; otherwise it is whatever FindByName gives for the stored
  // name.
  TextureIndex = Manager() ? Manager()->FindByName(textureName) : -1;
  return ReadData(stream);
}

int TFontResource::SaveToStream(TDStream& stream) {
  std::string textureName;
  if (TResourceManager* manager = Manager(); manager && manager->Count() > 0) {
    // An index outside the database falls back to entry 0's name, so a non-empty database always
    // writes some name; an empty one writes an empty name.
    bool known = TextureIndex >= 0 && TextureIndex < manager->Count();
    textureName = manager->Entry(known ? TextureIndex : 0).Name;
  }
  if (WriteFields(stream, {Format_, Count}) != kStatusOk ||
      WriteNameField(stream, textureName) != kStatusOk)
    return kStatusWriteFailed;
  return WriteData(stream);
}

void TFontResource::IndexChanged(int32_t event, int32_t index, int32_t oldIndex) {
  FollowIndexChange(TextureIndex, event, index, oldIndex);
}

void TFontResource::ResolveLinks(const TResourceManager& previous) {
  bool known = TextureIndex >= 0 && TextureIndex < previous.Count();
  // The old index is turned into a name through previous and looked up again here; an index
  // outside previous, or no manager, leaves -1.
  TextureIndex = known && Manager() ? Manager()->FindByName(previous.Entry(TextureIndex).Name) : -1;
}
