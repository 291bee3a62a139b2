// TWorld, the scene: it owns the root items, the meshes they share, the mesh
// managers that draw them, the lights, the resource database, the item class
// registry, the event and command queues and eight random streams; Frame draws
// the scene and then runs the fixed simulation ticks that real time asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "basics/command_queue.h"
#include "basics/temp_container.h"
#include "engine/world/item.h"
#include "engine/world/item_refs.h"
#include "engine/world/tesselator.h"
#include "math/light.h"
#include "math/vector.h"

class TDStream;
class TDebugManager;
class TGround;
class TMeshManager;
class TRenderer;
class TResourceManager;
struct TRenderView;
struct TResourceClass;

inline constexpr int32_t kMaxWorldLights = 256;
inline constexpr int32_t kRandomStreams = 8;

// Codes of the world's Events queue; item arguments are references of TWorld::ItemRefs.
namespace world_event {
constexpr int32_t AmmoHit = 65635;     // ammunition, hit item or none
constexpr int32_t RemoveItem = 66535;  // the item
}  // namespace world_event

class TWorld {
 public:
  using TAfterTick = std::function<void(TCommandQueue& Events)>;
  using TAfterBuild = std::function<void()>;
  // Milliseconds of a monotonic clock, wrapping at 2^32.
  using TClock = std::function<uint32_t()>;

  // Registers TItem and then ItemClasses (a world that reads the engine's
  // scenes gives EngineItemClasses first); opens the resource database on
  // Stream (none: an empty database).
  TWorld(TDStream* Stream, std::span<const TItemClass* const> ItemClasses = {},
         std::span<const TResourceClass* const> ResourceClasses = {}, TClock Clock = nullptr);
  virtual ~TWorld();
  TWorld(const TWorld&) = delete;
  TWorld& operator=(const TWorld&) = delete;

  // A fresh debug manager; the clocks start now.
  virtual void Initialize();

  // ---- Random streams ----
  // The next value of stream RandomStream, in [0, X].
  virtual float Random(float X);
  // Sets one stream's state and increment; returns State.
  uint32_t SetRandomSeed(int32_t Stream, uint32_t State, uint32_t Increment);
  float RandomSigned(float X) { return Random(2 * X) - X; }
  // 0 .. N - 1.
  int32_t RandomInt(int32_t N);

  // ---- Item classes ----
  // The index of the class; a name already registered keeps its index.
  int32_t RegisterItemClass(const TItemClass& Class);
  // The last class of exactly that name; -1 if none.
  int32_t ItemClassIndex(std::string_view Name) const;
  const TItemClass* ItemClassAt(int32_t Index) const;
  // A new item of the registered class of that name; null if there is none.
  std::unique_ptr<TItem> CreateItem(std::string_view ClassName, std::string_view Name, TItem* Parent = nullptr);

  // ---- Meshes and managers ----
  // Lists a new mesh, or returns a listed mesh of the same class that is the
  // same as it (the new one is then freed). Null for null.
  virtual TTesselator* AddMeshToWorld(std::unique_ptr<TTesselator> Mesh);
  // One holder less; a mesh nobody holds leaves the list and the managers and is freed.
  virtual void ReleaseMesh(TTesselator* Mesh);
  // The listed mesh of that class made from the two resources, else a new
  // listed one. Asserts a vertex resource.
  virtual TTesselator* CreateActorMesh(TResourceMeshClass MeshClass, int32_t Vertices, int32_t Indices);
  // Gives the item the first manager of its draw group with room, or a new one.
  virtual void AssignManager(TItem* Item);
  // Inserts the manager after every manager of lower or equal Order; returns
  // its position, -1 for null.
  virtual int32_t AddManager(std::unique_ptr<TMeshManager> M);
  int32_t ManagerCount() const { return int32_t(Managers.size()); }
  // Managers of earlier scenes kept because items outside the world still name them.
  int32_t RetiredManagerCount() const { return int32_t(RetiredManagers.size()); }
  TMeshManager* ManagerAt(int32_t I) const { return Managers[size_t(I)].get(); }

  // ---- Lights ----
  // Ambient colour in engine order.
  virtual void SetAmbient(uint32_t C);
  // Directional lights stay in front; -1 when 256 lights exist.
  virtual int32_t AddLight(const TLight& L);
  virtual void SetLight(int32_t I, const TLight& L);
  virtual void DeleteLight(int32_t I);
  virtual void ClearLights();
  virtual void UndoPointLights();
  virtual void LightLandscape();

  // ---- Landscape ----
  // The ground point under screen pixel (X, Y), rounded into X and Y (X and Z
  // of the ground); false without a landscape or when the ray misses it.
  virtual bool PickLandscape(const TRenderView& View, int32_t& X, int32_t& Y);

  // ---- Templates (prototypes for cloning; not owned by this list) ----
  virtual TItem* AddTemplate(TItem* Item);
  // Names compare exactly.
  virtual TItem* FindTemplate(std::string_view Name) const;
  virtual void ClearTemplates();

  // ---- Items ----
  // Appends a root item and gives it a mesh manager; returns it (null for null).
  virtual TItem* AddItem(std::unique_ptr<TItem> Item);
  // Reattaches the item under NewParent (the root for null), keeping it alive.
  virtual void MoveItem(TItem* Item, TItem* NewParent);
  // Root items by name ignoring case; Recursive also searches each root's descendants.
  virtual TItem* FindItem(std::string_view Name, bool Recursive) const;
  // Takes the item out of its parent or the root list; returns it, or null
  // when its DeathFlags had it destroyed.
  virtual std::unique_ptr<TItem> RemoveItem(TItem* Item);
  virtual std::unique_ptr<TItem> RemoveItemAt(int32_t I);
  // Test on each item, depth-first in child order, until it returns true; that item, or null.
  virtual TItem* ForEachItem(const std::function<bool(TItem&)>& Test);
  virtual void AddToMessageList(TItem* Item);
  virtual void RemoveFromMessageList(TItem* Item);
  // Queues the item for removal at FlushDeletions (death_flag::Destroy destroys it then).
  virtual void DeleteLater(TItem* Item, uint8_t Flags);
  // Removes the queued items in order; items taken out without being
  // destroyed stay alive, owned by the world (TakeDetachedItem hands one over).
  virtual void FlushDeletions();
  std::unique_ptr<TItem> TakeDetachedItem(TItem* Item);
  // Destroys the root items; empties the mesh list and the managers, which
  // give up their streams and are freed once no item names them.
  virtual void ClearWorld();
  int32_t RootCount() const { return int32_t(RootItems.size()); }
  TItem* RootItem(int32_t I) const { return RootItems[size_t(I)].get(); }

  // ---- Scene files ----
  // The material list "ML00" from and to the renderer's registry: 0, -3 for a
  // failed read or write, -4 for a file of another format.
  virtual int32_t SaveMaterials(TDStream& S);
  virtual int32_t LoadMaterials(TDStream& S);
  // The scene: renderer settings, TickLength, Gravity, the lights and the root
  // items. Writes "VSD3"; reads "VSD3", "VSD2" (its lights are skipped) and a
  // bare item list. 0, -2 for a failed read, -3 for a failed write.
  virtual int32_t SaveScene(TDStream& S);
  virtual int32_t LoadScene(TDStream& S);
  // The root items without the NotSaved flag.
  virtual int32_t SaveItems(TDStream& S);
  // Clears the world, then reads and adds the root items. Items that cannot
  // be read are left out (SkippedItems counts them).
  virtual int32_t LoadItems(TDStream& S);
  // One item record with its children, not added to the world. Null for a
  // record of another kind or of an unregistered class (the stream is then
  // left at the record), and for a failed read.
  virtual std::unique_ptr<TItem> ReadItem(TDStream& S);

  // ---- Time ----
  // One simulation step: the processed root items, the world's Process, AfterTick.
  virtual void Tick();
  // Draws the scene (when the renderer can draw), then runs the due ticks: at most a
  // second of them, the time beyond that is skipped.
  virtual void Frame();
  // Handles the tick's events: empties Events and returns it.
  virtual TCommandQueue& Process();
  // Queues the command in TimedCommands, stamped with TickCount.
  virtual void PostTimedCommand(const TCommand& Command);
  // Every item of the message list (the application gives window events to the
  // renderer itself, before).
  virtual void HandleMessage(const TCommand& Message);
  uint32_t CurrentTime() const { return Clock(); }

  // Called by every item as it is destroyed: the world drops its references,
  // and references of ItemRefs to it read as none from then on.
  void ForgetItem(TItem* Item);

  bool Paused = true;
  uint32_t Now = 0;           // ms, taken at the start of Frame
  int32_t TickLength = 30;    // ms
  int32_t RelightInterval = 30;
  uint32_t ProcessTime = 0;   // end of the last tick run
  uint32_t LastRelight = 0;
  uint32_t StartTime = 0;
  int32_t TickCount = 0;
  int32_t SkippedItems = 0;  // item records ReadItem refused since the last LoadItems
  TVector3 Gravity{};
  float Drag = 0;
  TVector3 Extent{10000, 1000, 10000};
  TGround* Ground = nullptr;  // a root item's (the landscape's)
  // Items as command arguments; declared before every list that owns items.
  TItemRefs ItemRefs{this};
  std::vector<std::unique_ptr<TItem>> RootItems;
  TItems MessageList;
  TItems Templates;
  TCommandQueue Events;
  TCommandQueue Notifications;
  TRenderer* Renderer = nullptr;  // not owned
  std::unique_ptr<TResourceManager> Resources;
  TDebugManager* DebugManager = nullptr;  // one of the managers
  std::vector<TTesselator*> MeshList;
  std::vector<const TItemClass*> ItemClasses;
  uint32_t Ambient = 0;  // engine order
  std::vector<TLight> Lights;
  int32_t DirectionalCount = 0;
  bool ShowCollision = false;
  TAfterTick AfterTick;
  TAfterBuild AfterBuild;
  TTempContainer TempStore;
  TCommandQueue4 TimedCommands;
  int32_t RandomStream = 0;
  uint32_t RandomState[kRandomStreams] = {};
  uint32_t RandomIncrement[kRandomStreams] = {};
  TItems PendingDeletions;

 private:
  void DrawScene();
  void SendLight(int32_t I);
  void RemoveMeshFromManagers(TTesselator* Mesh);
  std::unique_ptr<TMeshManager> CreateItemManager(TVertexFormat Format, int32_t Order, int32_t Sorting);
  // Empties the managers' draw lists and meshes and moves them to RetiredManagers.
  void RetireManagers();
  // Frees the retired managers no item names any more.
  void FreeUnusedManagers();
  // The ground's part of the frame and of the lights; nothing without a ground.
  void RelightLandscape();
  // Hands Ambient and Lights to the ground.
  void LightMap(bool InvalidateMesh);
  // Drops Ground when Item is its item.
  void ForgetGround(const TItem* Item);

  TClock Clock;
  int32_t ItemReadDepth = 0;  // nesting of ReadItem; bounded against damaged files
  std::vector<std::unique_ptr<TMeshManager>> Managers;  // ascending Order
  // Managers of earlier scenes that items outside the world still name; freed
  // at a later ClearWorld once none does.
  std::vector<std::unique_ptr<TMeshManager>> RetiredManagers;
  // Items taken out of the scene by FlushDeletions without being destroyed.
  std::vector<std::unique_ptr<TItem>> DetachedItems;
};
