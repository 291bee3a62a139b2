// TWorld's shared meshes and mesh managers: the mesh list with sharing of
// equal meshes, meshes made from array resources, and the draw groups.
#include "engine/world/world.h"

#include <algorithm>
#include <typeinfo>

#include "basics/assertion.h"
#include "engine/render/render_streams.h"
#include "engine/render/renderer.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/debug_manager.h"
#include "engine/world/smart_mesh_manager.h"

namespace {

// Compares classes as typeid reports them, so SameAs is only asked to compare meshes of one class.
bool SameClass(const TTesselator& A, const TTesselator& B) { return typeid(A) == typeid(B); }

}  // namespace

TTesselator* TWorld::AddMeshToWorld(std::unique_ptr<TTesselator> Mesh) {
  // When an equal mesh is already listed, that mesh is returned and the one passed in is deleted
  // on return. Otherwise MeshList takes ownership of the raw pointer, which ClearWorld deletes if
  // RefCount is at most zero. RefCount is not changed here.
  if (!Mesh) return nullptr;
  for (TTesselator* listed : MeshList)
    if (SameClass(*listed, *Mesh) && listed->SameAs(*Mesh)) return listed;
  MeshList.push_back(Mesh.release());
  return MeshList.back();
}

void TWorld::ReleaseMesh(TTesselator* Mesh) {
  if (!Mesh) return;
  // The mesh leaves MeshList (unordered removal) and every manager before Release, so nothing
  // keeps the pointer past this last release.
  if (Mesh->RefCount <= 1) {
    // The last holder lets go: nothing may keep naming the mesh.
    const auto listed = std::find(MeshList.begin(), MeshList.end(), Mesh);
    if (listed != MeshList.end()) {
      *listed = MeshList.back();
      MeshList.pop_back();
    }
    RemoveMeshFromManagers(Mesh);
  }
  Mesh->Release();
}

TTesselator* TWorld::CreateActorMesh(TResourceMeshClass MeshClass, int32_t Vertices, int32_t Indices) {
  // Vertices is required, while Indices of -1 means the mesh has no index array. A resource that
  // is not an array or has no data gives nullptr.
  RC_ASSERT(Vertices != -1, "CreateActorMesh: Invalid vertices resource");
  auto* vertexArray = dynamic_cast<TArrayResource*>(Resources->GetResource(Vertices));
  auto* indexArray = Indices == -1 ? nullptr : dynamic_cast<TArrayResource*>(Resources->GetResource(Indices));
  if (!vertexArray || !vertexArray->Data() || (Indices != -1 && (!indexArray || !indexArray->Data()))) return nullptr;

  // Counts beyond the payload would make the fills read past it.
  const TVertexFormat format = TVertexFormat(vertexArray->Format());
  // Example: Count 100 and Size 1200 bytes with 24-byte vertices cap the count at 50. A negative
  // count becomes 0, and index counts are capped at Size / 2.
  const int32_t vertexCount = std::clamp(vertexArray->Count, 0, vertexArray->Size() / int32_t(VertexSize(format)));
  const int32_t indexCount =
      indexArray ? std::clamp(indexArray->Count, 0, indexArray->Size() / int32_t(sizeof(uint16_t))) : 0;
  std::unique_ptr<TTesselator> mesh =
      MeshClass(Resources->Entry(Vertices).Name, vertexCount, vertexArray->Data(), indexCount,
                indexArray ? reinterpret_cast<const uint16_t*>(indexArray->Data()) : nullptr);
  // The mesh is built before the share check. When a mesh of the same class made from the same two
  // resources exists, the new one is deleted on return.
  for (TTesselator* listed : MeshList)
    if (SameClass(*listed, *mesh) && listed->ShareKey[0] == Vertices && listed->ShareKey[1] == Indices)
      return listed;
  // Format, layout and share keys are set only on a mesh that is kept.
  mesh->VertexFormat = format;
  mesh->UpdateLayout();
  mesh->ShareKey[0] = Vertices;
  mesh->ShareKey[1] = Indices;
  MeshList.push_back(mesh.release());
  return MeshList.back();
}

void TWorld::AssignManager(TItem* Item) {
  if (!Item || !Item->MainMesh) return;
  const TVertexFormat format = Item->MainMesh->VertexFormat;
  const int64_t vertices = Item->TotalVertexCount();
  // Takes the first manager in Order-sorted list order that matches format, Order and Sorting and
  // still has room, skipping DebugManager. The sum is checked in 64 bits. Example: VertexTotal
  // 60000 plus 8000 exceeds a capacity of 65536, so the search moves on.
  for (const auto& manager : Managers) {
    if (manager.get() == DebugManager) continue;
    if (manager->VertexFormat == format && manager->Order == Item->Order && manager->Sorting == Item->Sorting &&
        int64_t(manager->VertexTotal) + vertices <= manager->VertexCapacity) {
      Item->SetManager(manager.get());
      return;
    }
  }
  // A new manager is made whenever none fits, with no capacity check for the item itself.
  std::unique_ptr<TMeshManager> created = CreateItemManager(format, Item->Order, Item->Sorting);
  TMeshManager* manager = created.get();
  AddManager(std::move(created));
  Item->SetManager(manager);
}

int32_t TWorld::AddManager(std::unique_ptr<TMeshManager> M) {
  if (!M) return -1;
  // Inserts before the first manager with a greater Order, keeping the list sorted and equal
  // orders in insertion order. Example: orders [0,2,2,5] with a new 2 give position 3.
  const auto place = std::find_if(Managers.begin(), Managers.end(),
                                  [order = M->Order](const auto& listed) { return listed->Order > order; });
  const int32_t position = int32_t(place - Managers.begin());
  Managers.insert(place, std::move(M));
  return position;
}

std::unique_ptr<TMeshManager> TWorld::CreateItemManager(TVertexFormat Format, int32_t Order, int32_t Sorting) {
  return std::make_unique<TSmartMeshManager>(Format, Order, Sorting, this);
}

void TWorld::RemoveMeshFromManagers(TTesselator* Mesh) {
  for (const auto& manager : Managers) manager->RemoveManagedMesh(Mesh);
}

void TWorld::RetireManagers() {
  TRenderStreams* streams = Renderer ? Renderer->Streams.get() : nullptr;
  // Each manager is emptied and moved to RetiredManagers rather than destroyed. The moved-from
  // slots are why Managers is cleared, and DebugManager, which can be among them, is reset.
  for (auto& manager : Managers) {
    manager->ResetDrawList();
    manager->Meshes.clear();
    manager->VertexTotal = 0;
    // A retired manager never draws again: its stream record is free for the next scene.
    if (streams && manager->StreamIndex >= 0) streams->RemoveStream(manager->StreamIndex);
    manager->StreamIndex = -1;
    RetiredManagers.push_back(std::move(manager));
  }
  Managers.clear();
  DebugManager = nullptr;
}

void TWorld::FreeUnusedManagers() {
  // Frees retired managers whose Users is at most zero; the others wait for a later call.
  std::erase_if(RetiredManagers, [](const auto& manager) { return manager->Users <= 0; });
}
