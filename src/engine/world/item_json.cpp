// Items to and from their JSON form, in the order of the item record.
#include <bit>

#include "engine/render/renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/item.h"
#include "engine/world/item_record.h"
#include "engine/world/json_fields.h"
#include "engine/world/scene_json.h"
#include "engine/world/world.h"

namespace {

TJsonValue VolumeJson(const TCollisionVolume& Volume) {
  TJsonValue volume = TJsonValue::Object();
  // Spheres and boxes are written by name and other kinds as their number, the three forms
  // JsonVolume reads back.
  volume.Set("kind", Volume.Kind == ckSphere ? TJsonValue("sphere")
                     : Volume.Kind == ckBox  ? TJsonValue("box")
                                             : TJsonValue(Volume.Kind));
  volume.Set("centre", Vector3Json(Volume.Centre));
  volume.Set("extents", Vector3Json(Volume.Extents));
  return volume;
}

std::unique_ptr<TCollisionVolume> JsonVolume(const TJsonValue& Value, const std::string& Path) {
  // A volume without "kind" is read as a sphere; a string other than "sphere" or "box", or any
  // other JSON type, is an error.
  int32_t kind = ckSphere;
  if (const TJsonValue* member = JsonMember(Value, "kind", Path)) {
    if (member->IsString() && member->String() == "sphere")
      kind = ckSphere;
    else if (member->IsString() && member->String() == "box")
      kind = ckBox;
    else if (member->IsNumber())
      kind = JsonInt32(*member, Path + ".kind");
    else
      throw EJsonField(Path + ".kind", "expected \"sphere\", \"box\" or a number");
  }
  // A missing centre or extents stays at zero.
  TVector3 centre{}, extents{};
  ReadJsonMember(Value, "centre", Path, centre, JsonVector3);
  ReadJsonMember(Value, "extents", Path, extents, JsonVector3);
  return NewCollisionVolume(kind, centre, extents);
}

// A property's value in JSON; null for group marks, which have none.
TJsonValue PropertyJson(const TWorld* World, const TProperty& Prop) {
  // Group marks and unknown codes fall to the default and give JSON null.
  switch (Prop.Code()) {
    case ptCount:
    case ptInteger: return Prop.Value;
    // A real property keeps its float's bit pattern in Value; Single reads it back.
    case ptReal: return TJsonValue::Single(Prop.Single());
    case ptShortText:
    case ptText: return Prop.Text;
    case ptColor: return ColorJson(uint32_t(Prop.Value));
    case ptResource: {
      const std::string name = WorldResourceName(World, Prop.Value);
      // A resource with no name (index -1 included) becomes null, which SetPropertyFromJson turns
      // back into -1.
      return name.empty() ? TJsonValue() : TJsonValue(name);
    }
    case ptBoolean: return Prop.Value != 0;
    default: return {};
  }
}

bool HasValue(const TProperty& Prop) {
  const uint32_t code = Prop.Code();
  // ItemToJson writes only properties whose codes lie from ptCount to ptText, group marks
  // excluded.
  return code >= ptCount && code <= ptText && code != ptGroup && code != ptGroupEnd;
}

void SetPropertyFromJson(const TWorld* World, TProperty& Prop, const TJsonValue& Value, const std::string& Path) {
  switch (Prop.Code()) {
    case ptCount:
    case ptInteger: Prop.Value = JsonInt32(Value, Path); return;
    // The float's bits are stored in Value, the form PropertyJson reads with Single.
    case ptReal: Prop.Value = std::bit_cast<int32_t>(JsonSingle(Value, Path)); return;
    case ptShortText: Prop.Text = JsonName(Value, Path); return;
    case ptText: SetPropertyString(Prop, JsonString(Value, Path)); return;
    case ptColor: Prop.Value = int32_t(JsonColor(Value, Path)); return;
    case ptBoolean: Prop.Value = JsonBool(Value, Path); return;
    case ptResource: {
      if (Value.IsNull()) {
        Prop.Value = -1;
        return;
      }
      const int32_t index = FindWorldResource(World, JsonName(Value, Path));
      if (index < 0) throw EJsonField(Path, "no resource \"" + Value.String() + "\" in the database");
      // Extra holds the resource kind the property takes; 0 accepts a resource of any kind.
      const int32_t kind = int32_t(Prop.Extra());
      if (kind != 0 && World->Resources->Entry(index).Kind != kind)
        throw EJsonField(Path, "resource \"" + Value.String() + "\" is not of the kind this property takes");
      Prop.Value = index;
      return;
    }
    default: throw EJsonField(Path, "a group mark has no value");
  }
}

int32_t JsonResource(const TWorld& World, const TJsonValue& Mesh, std::string_view Name, const std::string& Path) {
  const TJsonValue* member = JsonMember(Mesh, Name, Path);
  // An absent or null member gives -1, no resource; errors name the path, as in
  // "item.mesh.vertices".
  if (!member || member->IsNull()) return -1;
  const std::string path = Path + "." + std::string(Name);
  const int32_t index = FindWorldResource(&World, JsonName(*member, path));
  if (index < 0) throw EJsonField(path, "no resource \"" + member->String() + "\" in the database");
  return index;
}

void ApplyPasses(TItem& Item, const TJsonValue& Passes, const std::string& Path) {
  if (!Passes.IsArray()) throw EJsonField(Path, "expected an array of passes");
  // Passes given in JSON replace the item's passes entirely, the constructor's default pass
  // included.
  Item.ClearPasses();
  const TRenderer* renderer = Item.World->Renderer;
  for (size_t i = 0; i < Passes.Elements().size(); ++i) {
    const std::string path = Path + "[" + std::to_string(i) + "]";
    std::string material;
    const TRenderPass pass = JsonPass(Passes.Elements()[i], path, material);
    // Material names are checked only when the world has a renderer; without one any name is
    // accepted.
    if (!material.empty() && renderer && !renderer->FindMaterial(material))
      throw EJsonField(path + ".material", "no material \"" + material + "\" in the material list");
    AddStoredPass(Item, pass, material);
  }
}

void ApplyProperties(TItem& Item, const TJsonValue& Properties, const std::string& Path) {
  if (!Properties.IsObject()) throw EJsonField(Path, "expected an object of properties");
  TProperties list;
  // Starting from the current list means properties not named in JSON keep their present values.
  Item.GetProperties(list);
  for (const auto& [name, value] : Properties.Members()) {
    TProperty* target = nullptr;
    // The search runs from the end, so when two entries share a name the later one is set.
    for (auto it = list.rbegin(); it != list.rend() && !target; ++it)
      if (it->Name == name) target = &*it;
    if (!target) throw EJsonField(Path, StoredClassName(Item) + " has no property \"" + name + "\"");
    SetPropertyFromJson(Item.World, *target, value, Path + "." + name);
  }
  // All values are applied together by one SetProperties call after every name has been checked.
  Item.SetProperties(list);
}

}  // namespace

std::unique_ptr<TItem> BuildJsonItem(TWorld& World, const TJsonValue& Value, const std::string& Path) {
  const TJsonValue* className = JsonMember(Value, "class", Path);
  if (!className) throw EJsonField(Path, "an item needs a \"class\"");
  const std::string& name = JsonName(*className, Path + ".class");
  // The item is created with an empty name; the "name" member, when present, sets it next.
  std::unique_ptr<TItem> item = World.CreateItem(name, "");
  if (!item) throw EJsonField(Path + ".class", "no item class \"" + name + "\" is registered");

  // Members that are absent keep the values the constructor gave.
  ReadJsonMember(Value, "name", Path, item->Name, JsonName);
  ReadJsonMember(Value, "flags", Path, item->Flags, JsonInt32);
  ReadJsonMember(Value, "scale", Path, item->Scale, JsonVector3);
  ReadJsonMember(Value, "position", Path, item->Position, JsonVector3);
  ReadJsonMember(Value, "orientation", Path, item->Orientation, JsonQuaternion);

  int32_t vertices = -1, indices = -1;
  if (const TJsonValue* mesh = JsonMember(Value, "mesh", Path)) {
    vertices = JsonResource(World, *mesh, "vertices", Path + ".mesh");
    indices = JsonResource(World, *mesh, "indices", Path + ".mesh");
  }
  // Mesh resources are attached even when both are -1.
  AttachMeshResources(*item, vertices, indices);

  if (const TJsonValue* passes = JsonMember(Value, "passes", Path)) ApplyPasses(*item, *passes, Path + ".passes");
  if (const TJsonValue* volumes = JsonMember(Value, "volumes", Path)) {
    if (!volumes->IsArray()) throw EJsonField(Path + ".volumes", "expected an array of volumes");
    // Volumes given in JSON replace the ones the item was created with.
    FreeCollisionVolumes(item->CollisionBody);
    for (size_t i = 0; i < volumes->Elements().size(); ++i)
      AppendCollisionVolume(item->CollisionBody,
                            JsonVolume(volumes->Elements()[i], Path + ".volumes[" + std::to_string(i) + "]"));
  }
  if (const TJsonValue* properties = JsonMember(Value, "properties", Path))
    ApplyProperties(*item, *properties, Path + ".properties");

  const TJsonValue* children = JsonMember(Value, "children", Path);
  if (children && !children->IsArray()) throw EJsonField(Path + ".children", "expected an array of items");
  const size_t childCount = children ? children->Elements().size() : 0;
  // Slots are made first because SetChild only fills existing ones; children are built recursively
  // with their own paths.
  item->Children.resize(childCount);
  for (size_t i = 0; i < childCount; ++i)
    item->SetChild(int32_t(i),
                   BuildJsonItem(World, children->Elements()[i], Path + ".children[" + std::to_string(i) + "]"));
  // Any EJsonField thrown above leaves this function, and the partly built item is freed with it.
  FinishLoadedItem(*item);
  return item;
}

TJsonValue ItemToJson(const TItem& Item) {
  TJsonValue item = TJsonValue::Object();
  item.Set("class", StoredClassName(Item));
  item.Set("name", Item.Name);
  item.Set("flags", Item.Flags);
  item.Set("scale", Vector3Json(Item.Scale));
  item.Set("position", Vector3Json(Item.GetPosition()));
  item.Set("orientation", QuaternionJson(Item.Orientation));
  const std::string vertices = MeshResourceName(Item, 0), indices = MeshResourceName(Item, 1);
  // The mesh object is written only when at least one resource has a name; the other one is
  // written as null.
  if (!vertices.empty() || !indices.empty()) {
    TJsonValue& mesh = item.Set("mesh", TJsonValue::Object());
    mesh.Set("vertices", vertices.empty() ? TJsonValue() : TJsonValue(vertices));
    mesh.Set("indices", indices.empty() ? TJsonValue() : TJsonValue(indices));
  }
  // Passes and volumes are always written, even as empty arrays; children only when there is at
  // least one.
  TJsonValue& passes = item.Set("passes", TJsonValue::Array());
  for (const TRenderPass& pass : Item.RenderPasses) passes.Append(PassJson(pass));
  TJsonValue& volumes = item.Set("volumes", TJsonValue::Array());
  for (const TCollisionVolume* v = Item.CollisionBody.First.get(); v; v = v->Next.get()) volumes.Append(VolumeJson(*v));

  TProperties list;
  Item.GetProperties(list);
  TJsonValue& properties = item.Set("properties", TJsonValue::Object());
  for (const TProperty& prop : list)
    if (HasValue(prop)) properties.Set(prop.Name, PropertyJson(Item.World, prop));

  TJsonValue children = TJsonValue::Array();
  // Empty child slots are skipped, so children after an empty slot get lower indices when read
  // back.
  for (const auto& child : Item.Children)
    if (child) children.Append(ItemToJson(*child));
  if (!children.Elements().empty()) item.Set("children", std::move(children));
  return item;
}

std::unique_ptr<TItem> ItemFromJson(TWorld& World, const TJsonValue& Value, std::string& Error) {
  try {
    // Errors carry paths starting at "item"; only EJsonField is turned into a message and null,
    // other exceptions pass on.
    return BuildJsonItem(World, Value, "item");
  } catch (const EJsonField& error) {
    Error = error.what();
    return nullptr;
  }
}
