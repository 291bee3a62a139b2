// TItem: construction, passes and meshes, properties, the child tree,
// Process and Render.
#include "engine/world/item.h"

#include <algorithm>

#include "basics/assertion.h"
#include "basics/text.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/debug_manager.h"
#include "engine/world/world.h"

// The class reference that scene files name; its constructor goes through NewItem, so every TItem
// it builds has run CompleteCreate.
const TItemClass TItem::Class = {"TItem", CreateItemOf<TItem>};

namespace {

// A default-constructed pass supplies the blend, depth, alpha and fog settings of the first pass
// each item gets.
constexpr TRenderPass kDefaultPass{};

// Items may exist without a world, and a world may have no renderer; both give null here.
TRenderer* RendererOf(const TWorld* World) { return World ? World->Renderer : nullptr; }

}  // namespace

// The name is cut to kPropertyNameMaxLength characters, so a longer name is stored shortened and
// later name searches must use the short form.
TItem::TItem(std::string_view Name, TWorld* World, TItem* Parent)
    : Name(Name.substr(0, kPropertyNameMaxLength)), World(World), Parent(Parent) {
  Orientation = InitialOrientation = GetQuaternion({0, 1, 0}, 0);
  // Only an item whose world has a renderer starts with pass 0; without one, RenderPasses is empty
  // and SetPassMaterial on any pass is ignored.
  if (RendererOf(World))
    AddRenderPass(kDefaultPass.SrcBlend, kDefaultPass.DestBlend, kDefaultPass.DepthFunc, kDefaultPass.AlphaFunc,
                  kDefaultPass.AlphaRef, kDefaultPass.DepthWrite, kDefaultPass.Fog);
}

TItem::~TItem() {
  // Children go first, so their destructors still find this item's world and manager before its
  // own meshes are released.
  Children.clear();
  FreeCollisionVolumes(CollisionBody);
  ClearMeshes();
  if (World) World->ForgetItem(this);
  // Balances the Users increment made when SetManager attached this item.
  if (Manager) --Manager->Users;
}

void TItem::CompleteCreate() {
  // The registry index is looked up by class name; an item without a world keeps -1.
  ClassIndex = World ? World->ItemClassIndex(GetClass().Name) : -1;
  CreateDefaults();
  Initialize();
}

// The base class accepts any script without running it and reports success.
bool TItem::RunScript(const std::string&) { return true; }

void TItem::SetCell(int32_t, int32_t) {}

void TItem::SetMeshResources(int32_t, int32_t) {}

void TItem::HandleMessage(const TCommand&) {}

// ---- Drawing ----

void TItem::SetManager(TMeshManager* M) {
  // The old manager drops this item's meshes and one user before the switch, so a mesh is never
  // listed with two managers through this item.
  if (Manager) {
    for (TTesselator* mesh : Meshes) Manager->RemoveManagedMesh(mesh);
    --Manager->Users;
  }
  Manager = M;
  if (M) {
    ++M->Users;
    // A mesh shared with another item of the same manager is already listed, so IndexOfMesh keeps
    // it from being added twice.
    for (TTesselator* mesh : Meshes)
      if (M->IndexOfMesh(mesh) < 0) M->AddManagedMesh(mesh);
  }
  // Children that already have a manager keep it; only those without one follow, recursively.
  for (auto& child : Children)
    if (child && !child->Manager) child->SetManager(M);
}

void TItem::SetPassMaterialName(int32_t Pass, std::string_view Name) {
  const TRenderer* renderer = RendererOf(World);
  // A name that is not found gives null, which SetPassMaterial replaces with the renderer's
  // "Default" material.
  SetPassMaterial(Pass, renderer ? renderer->FindMaterial(Name) : nullptr);
}

void TItem::SetPassMaterial(int32_t Pass, TMaterial* Material) {
  // An index outside the pass list is ignored, children included.
  if (Pass < 0 || Pass >= int32_t(RenderPasses.size())) return;
  TRenderer* renderer = RendererOf(World);
  TMaterial* stored = Material;
  if (!stored && renderer) stored = renderer->FindMaterial("Default");
  RenderPasses[size_t(Pass)].Material = stored;
  // Texture -1 means a stage has no texture; the others get their slots loaded into the material's
  // own stages, which every item using the material sees.
  if (stored && renderer)
    for (TMaterialStage& stage : stored->Stages)
      if (stage.Texture != -1) stage.TextureSlot = renderer->LoadTexture(stage.Texture, -1);
  // Children get the Material argument, not the stored fallback, so a null argument lets each
  // child look up "Default" itself; a child whose pass already has a material keeps it.
  for (auto& child : Children)
    if (child && int32_t(child->RenderPasses.size()) > Pass && !child->RenderPasses[size_t(Pass)].Material)
      child->SetPassMaterial(Pass, Material);
}

void TItem::AddRenderPass(int32_t SrcBlend, int32_t DestBlend, int32_t DepthFunc, int32_t AlphaFunc,
                          int32_t AlphaRef, bool DepthWrite, bool Fog) {
  TRenderPass pass;
  pass.SrcBlend = SrcBlend;
  pass.DestBlend = DestBlend;
  pass.Fog = Fog;
  pass.DepthWrite = DepthWrite;
  pass.DepthFunc = DepthFunc;
  pass.AlphaFunc = AlphaFunc;
  pass.AlphaRef = AlphaRef;
  RenderPasses.push_back(pass);
  // Every new pass gets the "Default" material at once, or null when there is no renderer.
  SetPassMaterial(int32_t(RenderPasses.size()) - 1, nullptr);
}

void TItem::SetRenderPasses(const TRenderPasses& Passes) {
  // Without this copy, ClearPasses would empty the very list the loop reads when the item's own
  // passes are passed in.
  const TRenderPasses source = Passes;  // Passes may be this item's own list
  ClearPasses();
  for (size_t i = 0; i < source.size(); ++i) {
    const TRenderPass& p = source[i];
    AddRenderPass(p.SrcBlend, p.DestBlend, p.DepthFunc, p.AlphaFunc, p.AlphaRef, p.DepthWrite, p.Fog);
    // AddRenderPass has just given the pass "Default"; this replaces it with the source's
    // material, and a null one becomes "Default" again.
    SetPassMaterial(int32_t(i), p.Material);
  }
}

void TItem::DeleteLastPass() {
  if (!RenderPasses.empty()) RenderPasses.pop_back();
}

void TItem::ClearPasses() { RenderPasses.clear(); }

void TItem::Hide() { Flags &= ~item_flag::Visible; }

void TItem::Show() {
  Flags |= item_flag::Visible;
  if (MainMesh) MainMesh->VertexState = MainMesh->IndexState = mesh_state::Rebuild;
}

TTesselator* TItem::AddMesh(TTesselator* Mesh) {
  if (!Mesh) return nullptr;
  // Each call takes a reference, so a mesh added twice is also released twice by ClearMeshes.
  Mesh->AddRef();
  Meshes.push_back(Mesh);
  if (!MainMesh) MainMesh = Mesh;
  return Mesh;
}

void TItem::ClearMeshes() {
  for (TTesselator* mesh : Meshes) {
    // With a world the mesh goes back through ReleaseMesh; an item without a world drops its
    // reference directly.
    if (World)
      World->ReleaseMesh(mesh);
    else
      mesh->Release();
  }
  Meshes.clear();
  // Resetting MainMesh stops Render from queueing a mesh that may no longer exist.
  MainMesh = nullptr;
}

void TItem::Render() {
  if (MainMesh) {
    // An item with a mesh must have been given a manager (SetManager) before it is drawn.
    RC_ASSERT(Manager, "TItem.Render: Manager is nil");
    Manager->AddDrawItem(this);
  }
  if (World && World->ShowCollision && World->DebugManager) World->DebugManager->DrawBody(CollisionBody, WorldMatrix);
  for (size_t i = 0; i < Children.size(); ++i) {
    TItem* child = Children[i].get();
    // A hidden child skips its whole subtree, visible descendants included.
    if (child && child->Flags & item_flag::Visible) child->Render();
  }
}

int32_t TItem::TotalVertexCount() const {
  int32_t total = 0;
  // Shared meshes are counted once for every item that holds them.
  for (const TTesselator* mesh : Meshes) total += mesh->VertexCount;
  return total;
}

// ---- Properties ----

int32_t TItem::SetProperties(const TProperties& List) {
  // Any property missing from List reads as 0.
  const int32_t order = GetPropertyValue(List, item_property::Order, 0);
  CullMode = GetPropertyValue(List, item_property::CullMode, 0);
  const int32_t sorting = GetPropertyValue(List, item_property::Sorting, 0);
  CompositeMode = GetPropertyValue(List, item_property::CompositeMode, 0) != 0;
  ProcessScript = GetPropertyValue(List, item_property::ProcessScript, 0);
  // The script runs on every SetProperties call whose list names a script resource, clones and
  // loads included.
  if (ProcessScript != -1 && World && World->Resources)
    if (auto* script = dynamic_cast<TScriptResource*>(World->Resources->GetResource(ProcessScript)))
      RunScript(script->GetText());
  // Only a change of order or sorting has the world reassign the item's manager.
  if (order != Order || sorting != Sorting) {
    Order = order;
    Sorting = sorting;
    if (World) World->AssignManager(this);
  }
  if (MainMesh) MainMesh->Invalidate(false);
  return 0;
}

void TItem::GetProperties(TProperties& List) const {
  List.clear();
  AddProperty(List, item_property::Order, ptInteger, Order);
  AddProperty(List, item_property::CullMode, ptInteger, CullMode);
  AddProperty(List, item_property::Sorting, ptInteger, Sorting);
  AddProperty(List, item_property::CompositeMode, ptBoolean, CompositeMode);
  const int32_t scriptKind = World && World->Resources ? World->Resources->Kinds().Script : 0;
  // The property type carries the script resource kind (0 without a resource manager), which the
  // JSON reader checks a named resource against.
  AddProperty(List, item_property::ProcessScript, ResourcePropertyType(scriptKind), ProcessScript);
}

// ---- Collision volumes ----

TCollisionVolume* TItem::AddCollisionVolume(std::unique_ptr<TCollisionVolume> V) {
  TCollisionVolume* added = AppendCollisionVolume(CollisionBody, std::move(V));
  // The bounds are recomputed at once, so BoundsMin and BoundsMax include the new volume.
  ComputeBounds();
  return added;
}

TCollisionVolume* TItem::GetCollisionVolume(int32_t I, TCollisionVolume** Prev) {
  TCollisionVolume* prev = nullptr;
  TCollisionVolume* volume = CollisionBody.First.get();
  for (int32_t step = 0; step < I && volume; ++step) {
    prev = volume;
    volume = volume->Next.get();
  }
  if (Prev) *Prev = prev;
  return volume;
}

void TItem::DeleteCollisionVolume(int32_t I) {
  if (I < 0 || I >= CollisionBody.VolumeCount) return;
  TCollisionVolume* prev;
  TCollisionVolume* volume = GetCollisionVolume(I, &prev);
  if (!volume) return;
  // link is the owning pointer of the volume, either the previous volume's Next or the body's
  // First.
  std::unique_ptr<TCollisionVolume>& link = prev ? prev->Next : CollisionBody.First;
  if (CollisionBody.Last == volume) CollisionBody.Last = prev;
  // Moving the successor into link destroys the volume: deleting B from A, B, C leaves A's Next on
  // C and B freed.
  link = std::move(volume->Next);  // frees the volume
  --CollisionBody.VolumeCount;
}

void TItem::ComputeBounds() {
  TVector3 low{}, high{};
  bool any = false;
  for (const TCollisionVolume* v = CollisionBody.First.get(); v; v = v->Next.get()) {
    const TVector3 a = VectorSub(v->Centre, v->Extents), b = VectorAdd(v->Centre, v->Extents);
    // The first volume starts the box; without volumes low and high stay at the origin, HalfSize
    // is zero and the children's corners are merged with the origin.
    if (!any) {
      low = a;
      high = b;
      any = true;
      continue;
    }
    // Example: centre (0, 1, 0) and extents (1, 1, 1) give low (-1, 0, -1), high (1, 2, 1) and
    // HalfSize (1, 1, 1).
    low = {std::min(low.X, a.X), std::min(low.Y, a.Y), std::min(low.Z, a.Z)};
    high = {std::max(high.X, b.X), std::max(high.Y, b.Y), std::max(high.Z, b.Z)};
  }
  // HalfSize covers only the item's own volumes, taken before the children are merged in.
  CollisionBody.HalfSize = VectorScale(VectorSub(high, low), 0.5f);
  for (auto& child : Children) {
    if (!child) continue;
    child->ComputeBounds();
    for (const TVector3& corner : {child->BoundsMin, child->BoundsMax}) {
      // Child corners are moved by the child's Position only, neither rotated nor scaled; a child
      // box reaching x = 1 at Position x = 5 pushes high.X to 6.
      const TVector3 p = VectorAdd(corner, child->Position);
      low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
      high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
    }
  }
  BoundsMin = low;
  BoundsMax = high;
}

void TItem::UpdateFootprint() {
  const TVector3 &low = BoundsMin, &high = BoundsMax;
  // All four corners lie at the bottom height BoundsMin.Y, ordered (max X, max Z), (max X, min Z),
  // (min X, max Z), (min X, min Z).
  Footprint[0] = {high.X, low.Y, high.Z};
  Footprint[1] = {high.X, low.Y, low.Z};
  Footprint[2] = {low.X, low.Y, high.Z};
  Footprint[3] = {low.X, low.Y, low.Z};
}

// ---- Tree ----

TItem* FindNamedItem(const std::vector<std::unique_ptr<TItem>>& Items, std::string_view Name, bool Recursive) {
  for (const auto& item : Items) {
    // Empty child slots are skipped.
    if (!item) continue;
    if (SameText(item->Name, Name)) return item.get();
    if (Recursive)
      if (TItem* found = item->FindChild(Name, true)) return found;
  }
  return nullptr;
}

std::unique_ptr<TItem> TItem::Clone() {
  // Built through the class's own constructor with no parent, so CompleteCreate and the subclass
  // hooks run for the copy.
  std::unique_ptr<TItem> copy = GetClass().Create(Name, World, nullptr);
  copy->ClassIndex = ClassIndex;
  std::copy(std::begin(Footprint), std::end(Footprint), std::begin(copy->Footprint));
  copy->CreateMeshes();
  // A subclass that builds no meshes of its own shares the source's, each taking a reference
  // through AddMesh.
  if (!copy->MainMesh)
    for (TTesselator* mesh : Meshes) copy->AddMesh(mesh);
  copy->MeshBounds[0] = MeshBounds[0];
  copy->MeshBounds[1] = MeshBounds[1];
  CopyCollisionVolumes(CollisionBody, copy->CollisionBody);

  TProperties properties;
  // Copying through the property list carries subclass properties too, and runs the process script
  // again in the copy.
  GetProperties(properties);
  copy->SetProperties(properties);

  // The copy gets as many slots as the source, so empty slots keep their places and each cloned
  // child keeps its Index.
  copy->Children.resize(Children.size());
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i]) copy->SetChild(int32_t(i), Children[i]->Clone());
  copy->ComputeBounds();
  // The computed bounds are replaced by the source's stored ones.
  copy->BoundsMin = BoundsMin;
  copy->BoundsMax = BoundsMax;

  copy->Order = Order;
  copy->Flags = Flags;
  copy->SetScale(Scale);
  // Position and scale rebuild the matrix while the copy still has no parent.
  copy->SetPosition(GetPosition());
  copy->SetRenderPasses(RenderPasses);
  copy->UserValue = UserValue;
  // The copy points to the source's parent but is not put into that parent's Children.
  copy->Parent = Parent;
  // Initialize runs a second time here, after the one in CompleteCreate.
  copy->Initialize();
  return copy;
}

TItem* TItem::SetChild(int32_t I, std::unique_ptr<TItem> C) {
  // A null child or a slot outside the current list is refused and C is destroyed on return;
  // callers grow Children first.
  if (I < 0 || I >= int32_t(Children.size()) || !C) return nullptr;
  TItem* child = C.get();
  child->Parent = this;
  // A child from another world's tree is no longer named by that world's references.
  if (child->World && child->World != World) child->World->ItemRefs.Forget(*child);
  // Only the child's own World changes here; its descendants keep theirs.
  child->World = World;
  if (World) World->AssignManager(child);
  // Assigning into the slot destroys the child that was there.
  Children[size_t(I)] = std::move(C);
  child->Index = I;
  return child;
}

TItem* TItem::AddChild(std::unique_ptr<TItem> C) {
  Children.emplace_back();
  // A refused child would leave an empty slot behind, so the new slot is dropped again.
  TItem* child = SetChild(int32_t(Children.size()) - 1, std::move(C));
  if (!child) Children.pop_back();
  return child;
}

int32_t TItem::FindChildren(std::string_view Name, TItems& List) const {
  for (const auto& child : Children) {
    if (!child) continue;
    // List is appended to, not cleared, so the returned count includes entries the caller had
    // already.
    if (SameText(child->Name, Name)) List.push_back(child.get());
    child->FindChildren(Name, List);
  }
  return int32_t(List.size());
}

TItem* TItem::FindChild(std::string_view Name, bool Recursive) const {
  return FindNamedItem(Children, Name, Recursive);
}

std::unique_ptr<TItem> TItem::RemoveChild(TItem* C) {
  const auto slot = std::find_if(Children.begin(), Children.end(), [C](const auto& c) { return c.get() == C; });
  // A null C or one that is not a child returns null without touching the list.
  if (!C || slot == Children.end()) return nullptr;
  std::unique_ptr<TItem> removed = std::move(*slot);
  Children.erase(slot);
  // Erasing shifts later siblings down, so their Index values are renumbered.
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i]) Children[i]->Index = int32_t(i);
  // A child marked Destroy is freed when removed goes out of scope.
  if (removed->DeathFlags & death_flag::Destroy) return nullptr;  // destroyed here
  return removed;
}

int32_t TItem::SetIndex(int32_t I) {
  // A root item's siblings are the world's root list; an item in neither has no siblings and
  // nothing moves.
  std::vector<std::unique_ptr<TItem>>* siblings = Parent ? &Parent->Children : World ? &World->RootItems : nullptr;
  if (!siblings || siblings->empty() || Index < 0 || Index >= int32_t(siblings->size()) ||
      (*siblings)[size_t(Index)].get() != this)
    return I;
  // Example: siblings A, B, C with B at 1; SetIndex(5) clamps to 2 and swaps B with C, giving A,
  // C, B with C at 1 and B at 2.
  I = std::clamp(I, 0, int32_t(siblings->size()) - 1);
  std::swap((*siblings)[size_t(I)], (*siblings)[size_t(Index)]);
  if (TItem* other = (*siblings)[size_t(Index)].get()) other->Index = Index;
  Index = I;
  return I;
}

// ---- Simulation ----

bool TItem::Process() {
  bool result = false;
  const bool paused = World && World->Paused;
  // Items may leave or join the list while it is processed: re-read it each step.
  for (size_t i = 0; i < Children.size(); ++i) {
    TItem* child = Children[i].get();
    if (!child || !(child->Flags & item_flag::Processed)) continue;
    // The child's Process is called before the OR, so an earlier true result never skips a later
    // child.
    if (!paused || child->Flags & item_flag::ProcessPaused) result = child->Process() || result;
  }
  // The count rises on every call, paused or not.
  ++ProcessCount;
  return result;
}

void TItem::SetHealth(int32_t H) { Health = H; }

// ---- Transform ----

void TItem::SetScale(const TVector3& V) {
  Scale = V;
  // Scale and position changes both go through SetOrientation, the single place where the matrix
  // is rebuilt.
  SetOrientation(Orientation);
}

void TItem::SetPosition(const TVector3& V) {
  Position = V;
  SetOrientation(Orientation);
}

void TItem::SetOrientation(const TQuaternion& Q) {
  Orientation = Q;
  WorldMatrix = MatrixTranslation(Position.X, Position.Y, Position.Z);
  QuaternionToMatrix(Q, WorldMatrix);
  // Up and Forward are read before scaling, so they stay unscaled; Right follows as Up cross
  // Forward.
  const TVector4 up = TransformVector4(WorldMatrix, {0, 1, 0, 0});
  const TVector4 forward = TransformVector4(WorldMatrix, {0, 0, 1, 0});
  Up = {up.X, up.Y, up.Z};
  Forward = {forward.X, forward.Y, forward.Z};
  Right = VectorCross(Up, Forward);
  // Scale is multiplied on the left, so points are scaled before they are rotated and moved.
  WorldMatrix = MatrixMultiply(MatrixScaling(Scale.X, Scale.Y, Scale.Z), WorldMatrix);
  if (Parent) {
    // The parent's matrix must already be current, which holds because a parent updates its
    // children after its own matrix.
    WorldMatrix = MatrixMultiply(WorldMatrix, Parent->WorldMatrix);
    const TVector4 p = TransformPoint(Parent->WorldMatrix, Position);
    CollisionBody.Position = {p.X, p.Y, p.Z};
  } else {
    CollisionBody.Position = Position;
  }
  CollisionBody.Orientation = Matrix4To3(WorldMatrix);
  // Children are rebuilt last, as their matrices depend on this item's WorldMatrix.
  for (auto& child : Children)
    if (child) child->SetPosition(child->Position);
}

TVector3 TItem::GetPosition() const { return Position; }

// Row 3 holds the translation, so this is the world position once the parent's matrix is
// multiplied in.
TVector3 TItem::GetWorldPosition() const { return {WorldMatrix[3][0], WorldMatrix[3][1], WorldMatrix[3][2]}; }

TVector4 TItem::GetWorldPoint() const { return TransformPoint(WorldMatrix, {0, 0, 0}); }

TQuaternion TItem::GetWorldOrientation() const {
  // The orientation is composed up the whole parent chain on every call.
  return Parent ? QuaternionMultiply(Parent->GetWorldOrientation(), Orientation) : Orientation;
}

TMatrix4 TItem::GetWorldMatrix() const {
  return Parent ? MatrixMultiply(Parent->GetWorldMatrix(), WorldMatrix) : WorldMatrix;
}

void TItem::SetReceivesMessages(bool B) {
  // The flag keeps the world's message list free of duplicates; without a world only the flag
  // changes.
  if (B == InMessageList) return;
  InMessageList = B;
  if (!World) return;
  if (B)
    World->AddToMessageList(this);
  else
    World->RemoveFromMessageList(this);
}
