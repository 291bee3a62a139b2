// Building template items from JSON sources and handing them to a game world.
#include "game/template_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "basics/json.h"
#include "engine/fx/billboard.h"
#include "engine/fx/particle_system.h"
#include "engine/scenery/plane.h"
#include "engine/world/scene_json.h"
#include "game/game_world.h"
#include "game/napalm.h"
#include "game/tank.h"
#include "game/weapon.h"

namespace {

// Sources above 4 MiB are refused.
constexpr std::uintmax_t kMaxSourceBytes = 4u << 20;

// The item without its mesh resources, children included.
TJsonValue WithoutMeshes(const TJsonValue& Item) {
  // Values that are not objects are returned unchanged.
  if (!Item.IsObject()) return Item;
  TJsonValue copy = TJsonValue::Object();
  for (const auto& [name, value] : Item.Members()) {
    if (name == "mesh") continue;
    // Only an array of children is searched. A non-array "children" value is copied as it is.
    if (name == "children" && value.IsArray()) {
      TJsonValue children = TJsonValue::Array();
      for (const TJsonValue& child : value.Elements()) children.Append(WithoutMeshes(child));
      copy.Set(name, std::move(children));
    } else {
      copy.Set(name, value);
    }
  }
  return copy;
}

// Napalm is a fire that burns tanks: it stays.
bool OnlySeen(const TItem& Item) {
  // Particle systems other than napalm, billboards and planes only change what is seen.
  return (dynamic_cast<const TParticleSystem*>(&Item) && !dynamic_cast<const TNapalm*>(&Item)) ||
         dynamic_cast<const TBillboard*>(&Item) || dynamic_cast<const TPlane*>(&Item);
}

void RemoveEffects(TItem& Item) {
  // Walks backwards so that removing a child does not shift children not yet visited.
  for (int32_t i = Item.ChildCount() - 1; i >= 0; --i) {
    TItem* child = Item.Child(i);
    if (!child) continue;
    if (OnlySeen(*child))
      Item.RemoveChild(child);
    else
      RemoveEffects(*child);
  }
}

bool AddItem(TWorld& World, const TJsonValue& Value, const TTemplateOptions& Options, TItemList& Items,
             std::string& Error) {
  std::unique_ptr<TItem> item =
      Options.WithoutMeshes ? ItemFromJson(World, WithoutMeshes(Value), Error) : ItemFromJson(World, Value, Error);
  if (!item) return false;
  if (Options.WithoutEffects) RemoveEffects(*item);
  Items.push_back(std::move(item));
  return true;
}

}  // namespace

bool ItemsFromJson(TWorld& World, const TJsonValue& Source, const TTemplateOptions& Options, TItemList& Items,
                   std::string& Error) {
  // An object with "items" and no "class" is a list. Anything else, including an object with both,
  // is read as one item.
  const TJsonValue* list = Source.IsObject() && !Source.Find("class") ? Source.Find("items") : nullptr;
  if (!list) return AddItem(World, Source, Options, Items, Error);
  if (!list->IsArray()) {
    Error = "items: expected an array of items";
    return false;
  }
  for (size_t i = 0; i < list->Elements().size(); ++i)
    if (!AddItem(World, list->Elements()[i], Options, Items, Error)) {
      // The index is prefixed to the item's error, as "items[2]: ...". Items read before the
      // failure stay in Items.
      Error = "items[" + std::to_string(i) + "]: " + Error;
      return false;
    }
  return true;
}

bool ReadSourceFile(const std::string& Path, TJsonValue& Source, std::string& Error) {
  std::error_code code;
  // The size is checked first, so an oversized file is never read.
  const std::uintmax_t size = std::filesystem::file_size(Path, code);
  if (code) {
    Error = Path + ": cannot read";
    return false;
  }
  if (size > kMaxSourceBytes) {
    Error = Path + ": larger than a template source may be";
    return false;
  }
  std::ifstream in(Path, std::ios::binary);
  std::string text(size_t(size), '\0');
  if (!in.read(text.data(), std::streamsize(size))) {
    Error = Path + ": cannot read";
    return false;
  }
  if (!ParseJson(text, Source, Error)) {
    Error = Path + ": " + Error;
    return false;
  }
  return true;
}

bool ReadTemplateFolder(const std::string& Folder, std::vector<TJsonValue>& Sources, std::string& Error) {
  std::vector<std::filesystem::path> files;
  std::error_code code;
  // Only regular files with the .json extension are taken. Listing errors arrive through code
  // rather than exceptions.
  for (const auto& entry : std::filesystem::directory_iterator(Folder, code))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (code) {
    Error = Folder + ": cannot list the folder";
    return false;
  }
  // Sorted paths make the order of sources independent of the directory listing.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    TJsonValue source;
    // Stops at the first unreadable file. Sources already read stay in Sources.
    if (!ReadSourceFile(file.string(), source, Error)) return false;
    Sources.push_back(std::move(source));
  }
  return true;
}

bool InstallGameTemplates(TGameWorld& World, TItemList Items, std::unique_ptr<TTank>& TankTemplate,
                          std::string& Error) {
  for (auto& item : Items) {
    // The first tank becomes the template and is kept out of the world. Later tanks are added like
    // any other item.
    if (!TankTemplate && dynamic_cast<TTank*>(item.get())) {
      TankTemplate.reset(static_cast<TTank*>(item.release()));
      continue;
    }
    World.AddItem(std::move(item));
  }
  for (std::string_view name : kGameWeaponNames)
    if (World.AddWeaponTemplate(name) < 0) {
      Error = "no weapon \"" + std::string(name) + "\" among the templates";
      return false;
    }
  if (!TankTemplate) {
    Error = "no tank among the templates";
    return false;
  }
  // The tank template is registered only after every weapon was found.
  World.AddTankTemplate(TankTemplate.get());
  World.AdoptExplosionTemplates();
  return true;
}
