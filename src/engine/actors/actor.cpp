// TActor's resource mesh, the ground look-up and the actor class list.
#include "engine/actors/actor.h"

#include "engine/actors/standing_actor.h"
#include "engine/resources/resource_manager.h"
#include "engine/terrain/landscape.h"
#include "engine/terrain/mesh_tesselator.h"
#include "engine/world/world.h"

// Registers the name with the CreateItemOf factory for TActor.
const TItemClass TActor::Class = {"TActor", CreateItemOf<TActor>};

TActor::TActor(std::string_view Name, TWorld* World, TItem* Parent)
    : TItem(Name, World, Parent), ActorMeshClass(CreateMeshTesselator) {}

void TActor::SetMeshResources(int32_t Vertices, int32_t Indices) {
  ClearMeshes();
  // Without a world or resource manager, no index is valid, so no mesh is added.
  const int32_t resources = World && World->Resources ? World->Resources->Count() : 0;
  const auto isResource = [resources](int32_t Index) { return Index >= 0 && Index < resources; };
  // One valid index is enough to request the mesh.
  if (isResource(Vertices) || isResource(Indices))
    AddMesh(World->CreateActorMesh(ActorMeshClass, Vertices, Indices));
  if (MainMesh) {
    MainMesh->CalcBounds(MeshBounds[0], MeshBounds[1]);
  } else {
    // Without a mesh, the bounds are the collision box centred on the origin.
    const TVector3 half = CollisionBody.HalfSize;
    MeshBounds[0] = {-half.X, -half.Y, -half.Z};
    MeshBounds[1] = half;
  }
  // The collision body then follows the item's position and an orientation taken from WorldMatrix
  // by Matrix4To3.
  CollisionBody.Position = Position;
  CollisionBody.Orientation = Matrix4To3(WorldMatrix);
}

TLandscape* MappedLandscape(const TWorld* World) {
  TLandscape* landscape = World ? WorldLandscape(*World) : nullptr;
  // Null for no world, no landscape, or a landscape without a map.
  return landscape && landscape->Map ? landscape : nullptr;
}

float CollisionSize(const TItem& Item) {
  const TCollisionVolume* first = Item.CollisionBody.First.get();
  return first ? first->Extents.X : 0;
}

std::span<const TItemClass* const> ActorItemClasses() {
  static const TItemClass* const classes[] = {&TActor::Class, &TStandingActor::Class, &TVehicle::Class};
  // The array is static, so the returned span stays valid for the whole program.
  return classes;
}
