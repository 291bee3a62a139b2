// TItem, the base of every scene object: a transform relative to its parent,
// owned children, a collision body, shared meshes drawn in render passes,
// named typed properties, Process once per tick and Render once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basics/command_queue.h"
#include "engine/render/render_types.h"
#include "engine/world/item_class.h"
#include "engine/world/properties.h"
#include "engine/world/tesselator.h"
#include "math/collision.h"
#include "math/matrix.h"
#include "math/quaternion.h"
#include "math/vector.h"

class TDStream;
class TMaterial;
class TMeshManager;
class TWorld;

using TItems = std::vector<TItem*>;  // references; not owned
using TRenderPasses = std::vector<TRenderPass>;

// Bits of TItem::Flags.
namespace item_flag {
constexpr int32_t Visible = 1 << 0;         // Render reaches it
constexpr int32_t Processed = 1 << 1;       // Process reaches it
constexpr int32_t NotSaved = 1 << 3;        // the scene writer skips such a root item
constexpr int32_t ProcessPaused = 1 << 4;   // processed also while the world is paused
}  // namespace item_flag

// Bits of TItem::DeathFlags.
namespace death_flag {
constexpr uint8_t Destroy = 1 << 0;  // destroyed when removed, not just taken out
}

// Sorting codes of an item's mesh manager (distance from the camera).
namespace item_sorting {
enum : int32_t { None = 0, XZAscending, XZDescending, XYZAscending, XYZDescending, ZAscending, ZDescending };
}

// Display names of TItem's own properties, as scene files store them.
namespace item_property {
inline constexpr std::string_view Order = "Order";
inline constexpr std::string_view CullMode = "Cull mode";
inline constexpr std::string_view Sorting = "Sorting (N, XZA, XZD, A, D, ZA,";
inline constexpr std::string_view CompositeMode = "Composite mode";
inline constexpr std::string_view ProcessScript = "Process script";
}  // namespace item_property

class TItem {
 public:
  static const TItemClass Class;

  // Plain construction; create items through NewItem so that the hooks run.
  TItem(std::string_view Name, TWorld* World, TItem* Parent);
  // Destroys the children first, then releases the meshes; the world forgets the item.
  virtual ~TItem();
  TItem(const TItem&) = delete;
  TItem& operator=(const TItem&) = delete;

  // The class reference of the item's own class.
  virtual const TItemClass& GetClass() const { return Class; }
  // Registry index of the class, CreateDefaults, then Initialize: the end of every construction.
  void CompleteCreate();

  // ---- Hooks ----
  // Called last by construction, loading and cloning.
  virtual void Initialize() {}
  // Called by construction just before Initialize.
  virtual void CreateDefaults() {}
  // Runs an item script; SetProperties hands it the text of the item's script resource.
  virtual bool RunScript(const std::string& Text);
  // Landscapes take a cell layout here.
  virtual void SetCell(int32_t A, int32_t B);
  // Subclasses build their meshes here (after loading and cloning).
  virtual void CreateMeshes() {}
  // Actors build their mesh from a vertex and an index array resource.
  virtual void SetMeshResources(int32_t Vertices, int32_t Indices);
  // Window and input events from the world's message list.
  virtual void HandleMessage(const TCommand& Message);

  // ---- Drawing ----
  // Moves the meshes from the old manager to M; children without a manager follow.
  virtual void SetManager(TMeshManager* M);
  virtual void SetPassMaterialName(int32_t Pass, std::string_view Name);
  // Stores the material (the renderer's "Default" for none) and loads its
  // textures; children with that pass and no material in it take it too.
  virtual void SetPassMaterial(int32_t Pass, TMaterial* Material);
  virtual void AddRenderPass(int32_t SrcBlend, int32_t DestBlend, int32_t DepthFunc, int32_t AlphaFunc,
                             int32_t AlphaRef, bool DepthWrite, bool Fog);
  virtual void SetRenderPasses(const TRenderPasses& Passes);
  virtual void DeleteLastPass();
  virtual void ClearPasses();
  virtual void Hide();
  // Visible again, with the main mesh laid out anew.
  virtual void Show();
  // AddRef, then appended; the first mesh becomes MainMesh.
  virtual TTesselator* AddMesh(TTesselator* Mesh);
  TTesselator* AddMesh(std::unique_ptr<TTesselator> Mesh) { return AddMesh(Mesh.release()); }
  // Hands every mesh back to the world.
  virtual void ClearMeshes();
  // Queues the main mesh with the manager, then renders the visible children.
  virtual void Render();
  virtual int32_t TotalVertexCount() const;

  // ---- Properties ----
  // Applies a property list by name; subclasses call it first. Returns 0.
  virtual int32_t SetProperties(const TProperties& List);
  // Clears List and appends the item's properties; subclasses call it first.
  virtual void GetProperties(TProperties& List) const;

  // ---- Collision volumes ----
  virtual TCollisionVolume* AddCollisionVolume(std::unique_ptr<TCollisionVolume> V);
  // The volume I steps from the first (null past the end) and the one before it.
  virtual TCollisionVolume* GetCollisionVolume(int32_t I, TCollisionVolume** Prev);
  // Frees volume I; the bounds are not recomputed.
  virtual void DeleteCollisionVolume(int32_t I);
  // HalfSize of the body and the item's box, the children's boxes included.
  virtual void ComputeBounds();

  // ---- Tree ----
  // A deep copy of the item: class, meshes (shared), volumes, properties,
  // children, transform and passes.
  virtual std::unique_ptr<TItem> Clone();
  // Puts C into slot I (I below the child count); the slot's former child is destroyed.
  virtual TItem* SetChild(int32_t I, std::unique_ptr<TItem> C);
  virtual TItem* AddChild(std::unique_ptr<TItem> C);
  // Every descendant named Name (ignoring case), depth-first; returns the list length.
  virtual int32_t FindChildren(std::string_view Name, TItems& List) const;
  virtual TItem* FindChild(std::string_view Name, bool Recursive) const;
  // Takes C out of the children; returns it, or null when C was destroyed
  // (its DeathFlags ask for it) or is not a child.
  virtual std::unique_ptr<TItem> RemoveChild(TItem* C);
  // Swaps places with the sibling at I (clamped); returns I.
  virtual int32_t SetIndex(int32_t I);

  // ---- Scene records ----
  // Writes the "AD07" record, then the present children. 0, or -3.
  virtual int32_t SaveToStream(TDStream& S) const;
  // Reads an "AD05".."AD07" record and its children into this item. 0, or -2.
  virtual int32_t LoadFromStream(TDStream& S);
  // The GetProperties list as a property block. 0, or -3.
  virtual int32_t SavePropertiesToStream(TDStream& S) const;
  // Reads a property block over the GetProperties list, then SetProperties. 0, or -2.
  virtual int32_t LoadPropertiesFromStream(TDStream& S, int32_t Version);
  // The bottom corners of BoundsMin..BoundsMax.
  void UpdateFootprint();

  // ---- Simulation ----
  // The processed children (while paused only those marked for it); the OR of their results.
  virtual bool Process();
  virtual void SetHealth(int32_t H);
  // An emitting effect (a tree's fire and smoke) shows and starts afresh, or
  // stops emitting and lets what it emitted die out; other items ignore both.
  virtual void StartEmitting() {}
  virtual void StopEmitting() {}

  // ---- Transform ----
  virtual void SetScale(const TVector3& V);
  virtual void SetPosition(const TVector3& V);
  // Rebuilds WorldMatrix, the axes and the collision body, then the children's.
  virtual void SetOrientation(const TQuaternion& Q);
  virtual TVector3 GetPosition() const;
  virtual TVector3 GetWorldPosition() const;
  virtual TVector4 GetWorldPoint() const;
  virtual TQuaternion GetWorldOrientation() const;
  virtual TMatrix4 GetWorldMatrix() const;

  // Adds the item to the world's message list or takes it out.
  void SetReceivesMessages(bool B);
  int32_t ChildCount() const { return int32_t(Children.size()); }
  TItem* Child(int32_t I) const { return Children[size_t(I)].get(); }

  int32_t Sorting = item_sorting::None;
  int32_t Order = 0;
  int32_t CullMode = cull_mode::CounterClockwise;
  int32_t Index = -1;          // in the parent's Children or the world's root list
  int32_t DrawListIndex = -1;  // in the manager's draw list
  int32_t RefSlot = -1;        // in the world's ItemRefs once the item has been named there
  bool CompositeMode = false;
  int32_t ClassIndex = -1;
  int32_t Flags = item_flag::Visible | item_flag::Processed;
  int32_t ProcessCount = 0;
  std::string Name;  // at most 31 characters
  TVector3 Scale{1, 1, 1};
  TVector3 Position{};
  TVector3 LegacyAngles{};  // only old item records fill it
  TVector3 Up{0, 1, 0}, Forward{0, 0, 1}, Right{1, 0, 0};
  TQuaternion Orientation{1, 0, 0, 0};
  TVector3 Velocity{};  // world units per tick
  TQuaternion InitialOrientation{1, 0, 0, 0};
  int32_t Health = 0;
  int32_t UserValue = 0;
  TCollisionBody CollisionBody;
  TVector3 MeshBounds[2]{};  // min, max of the main mesh
  TVector3 BoundsMin{}, BoundsMax{};
  TVector3 Footprint[4]{};  // bottom corners of the bounds
  TWorld* World;            // not owned
  TItem* Parent;            // not owned
  TItem* Owner = nullptr;   // acts on this item's behalf; not owned
  std::vector<std::unique_ptr<TItem>> Children;  // an entry may be empty
  std::vector<TTesselator*> Meshes;              // counted through AddRef/Release
  TMeshClass MeshClass = nullptr;
  TTesselator* MainMesh = nullptr;
  TRenderPasses RenderPasses;
  TMatrix4 WorldMatrix = MatrixIdentity;   // local to world; row 3 is the world position
  TMatrix4 WorldMatrix2 = MatrixIdentity;  // handed to the renderer with WorldMatrix
  TMeshManager* Manager = nullptr;
  float SortKey = 0;
  bool PostsEvents = true;
  uint8_t DeathFlags = 0;
  bool InMessageList = false;
  int32_t ProcessScript = -1;  // resource index of a script
};

// The first item of the list whose name equals Name ignoring case; with
// Recursive, an item's descendants are searched before the next item.
TItem* FindNamedItem(const std::vector<std::unique_ptr<TItem>>& Items, std::string_view Name, bool Recursive);

// Builds an item of class TKind and completes its construction.
template <typename TKind>
std::unique_ptr<TKind> NewItem(std::string_view Name, TWorld* World, TItem* Parent = nullptr) {
  auto item = std::make_unique<TKind>(Name, World, Parent);
  item->CompleteCreate();
  return item;
}

// The virtual constructor of an item class, for its TItemClass.
template <typename TKind>
std::unique_ptr<TItem> CreateItemOf(std::string_view Name, TWorld* World, TItem* Parent) {
  return NewItem<TKind>(Name, World, Parent);
}
