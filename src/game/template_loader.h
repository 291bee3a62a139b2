// The game's templates from their readable JSON sources (data/templates):
// each source is one item, or {"items": [...]}, in the JSON form of items
// (class, name, properties by display name, children), built through the
// world's class registry. InstallGameTemplates hands the weapons and the
// tank template to a game world the way the game's start scene does.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGameWorld;
class TItem;
class TJsonValue;
class TTank;
class TWorld;

using TItemList = std::vector<std::unique_ptr<TItem>>;

// The weapon templates the game requires, in the order it registers them;
// global ammunition indexes count through them in this order.
inline constexpr std::array<std::string_view, 3> kGameWeaponNames = {"Standard gun", "Energy gun", "Rocket launcher"};

struct TTemplateOptions {
  // Leave out the mesh resources: for worlds without the resource database
  // that holds them (headless runs).
  bool WithoutMeshes = false;
  // Leave out what is only ever seen: particle systems, billboards and
  // planes (smoke trails, the parts of explosions). Effects keep their timing.
  bool WithoutEffects = false;
};

// A parsed JSON source file (at most 4 MiB). False with Error naming the
// file and, for a syntax error, the line.
bool ReadSourceFile(const std::string& Path, TJsonValue& Source, std::string& Error);
// Every ".json" file of Folder, in name order.
bool ReadTemplateFolder(const std::string& Folder, std::vector<TJsonValue>& Sources, std::string& Error);
// Appends the items of one parsed source to Items. False with Error (naming
// the member at fault) when an item cannot be built; Items then keeps the
// items built before it.
bool ItemsFromJson(TWorld& World, const TJsonValue& Source, const TTemplateOptions& Options, TItemList& Items,
                   std::string& Error);

// Adds the weapons among Items to the world's scene and registers them as
// weapon templates in kGameWeaponNames order; registers the first tank as
// the tank template, which the caller keeps alive (TankTemplate) for as long
// as the world uses it; an "Explosions" group becomes the explosion templates.
// Other items are added to the scene. False with Error
// when a weapon or the tank is missing.
bool InstallGameTemplates(TGameWorld& World, TItemList Items, std::unique_ptr<TTank>& TankTemplate, std::string& Error);
