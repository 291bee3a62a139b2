/*
 * Lists the nine built-in resource kinds in a fixed order. A kind is found by walking that list
 * for an exact, case-sensitive class name.
 */
#include "engine/resources/resource_classes.h"

#include <array>

#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"

std::span<const TResourceClass* const> KnownResourceClasses() {
  static constexpr std::array<const TResourceClass*, 9> kClasses = {
      &TImageResource::Class, &TTextureResource::Class, &TArrayResource::Class,
      &TFontResource::Class,  &TTextResource::Class,    &TScriptResource::Class,
      &TAudioResource::Class, &TPathResource::Class,    &TCharMapResource::Class,
  };
  return kClasses;
}

const TResourceClass* FindResourceClass(std::string_view name) {
  for (const TResourceClass* known : KnownResourceClasses())
    if (name == known->Name) return known;
  return nullptr;
}
