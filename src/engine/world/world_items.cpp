// TWorld's item tree: root items, templates, the message list, deferred
// deletion, look-ups and clearing the scene.
#include "engine/world/world.h"

#include <algorithm>

#include "engine/render/render_streams.h"
#include "engine/render/renderer.h"
#include "engine/world/mesh_manager.h"

namespace {

// Tests the item before its children and stops at the first item for which Test is true. Null
// child slots are skipped, and nullptr means nothing in the subtree matched.
TItem* VisitDepthFirst(TItem& Item, const std::function<bool(TItem&)>& Test) {
  if (Test(Item)) return &Item;
  for (size_t i = 0; i < Item.Children.size(); ++i)
    if (TItem* child = Item.Children[i].get())
      if (TItem* found = VisitDepthFirst(*child, Test)) return found;
  return nullptr;
}

}  // namespace

// ---- Templates ----

TItem* TWorld::AddTemplate(TItem* Item) {
  // Null is ignored. There is no duplicate check, so adding the same item twice lists it twice;
  // ForgetItem later erases every copy.
  if (Item) Templates.push_back(Item);
  return Item;
}

TItem* TWorld::FindTemplate(std::string_view Name) const {
  // The scan is linear, and the first template whose whole name equals Name wins.
  for (TItem* item : Templates)
    if (item->Name == Name) return item;
  return nullptr;
}

void TWorld::ClearTemplates() { Templates.clear(); }

// ---- Items ----

TItem* TWorld::AddItem(std::unique_ptr<TItem> Item) {
  // The item becomes a root item: Parent is cleared and Index is set to its position in RootItems,
  // which RemoveItem later checks before removing it.
  if (!Item) return nullptr;
  TItem* item = Item.get();
  if (item->InMessageList) AddToMessageList(item);
  item->Parent = nullptr;
  item->Index = int32_t(RootItems.size());
  RootItems.push_back(std::move(Item));
  if (item->MainMesh) {
    // Only the first render pass gets the "Default" material, and only when that pass has none and
    // a renderer exists.
    if (!item->RenderPasses.empty() && !item->RenderPasses[0].Material && Renderer)
      item->RenderPasses[0].Material = Renderer->FindMaterial("Default");
    AssignManager(item);
  }
  return item;
}

void TWorld::MoveItem(TItem* Item, TItem* NewParent) {
  // A move to the same parent does nothing, including root to root, where both parents are null.
  if (!Item || Item->Parent == NewParent) return;
  // DeathFlags are zeroed around the removal so that a Destroy flag set by DeleteLater does not
  // make RemoveItemAt free the item mid-move. They are restored afterwards so a pending deletion
  // still applies.
  const uint8_t deathFlags = Item->DeathFlags;
  Item->DeathFlags = 0;
  std::unique_ptr<TItem> moved = RemoveItem(Item);
  Item->DeathFlags = deathFlags;
  // If the removal failed, for example because the index was stale, the item stays where it was.
  if (!moved) return;
  if (NewParent)
    NewParent->AddChild(std::move(moved));
  else
    AddItem(std::move(moved));
}

TItem* TWorld::FindItem(std::string_view Name, bool Recursive) const {
  // The name is cut to kPropertyNameMaxLength characters before the search; shorter names pass
  // unchanged.
  return FindNamedItem(RootItems, Name.substr(0, kPropertyNameMaxLength), Recursive);
}

std::unique_ptr<TItem> TWorld::RemoveItem(TItem* Item) {
  if (!Item) return nullptr;
  if (Item->Parent) return Item->Parent->RemoveChild(Item);
  // Only the root item at that place: a stale index must not take another item out.
  const int32_t index = Item->Index;
  if (index < 0 || index >= int32_t(RootItems.size()) || RootItems[size_t(index)].get() != Item) return nullptr;
  return RemoveItemAt(index);
}

std::unique_ptr<TItem> TWorld::RemoveItemAt(int32_t I) {
  // After the erase, later roots are renumbered. For example, removing index 1 from [A,B,C] gives
  // C Index 1.
  if (I < 0 || I >= int32_t(RootItems.size())) return nullptr;
  std::unique_ptr<TItem> removed = std::move(RootItems[size_t(I)]);
  RootItems.erase(RootItems.begin() + I);
  for (size_t i = size_t(I); i < RootItems.size(); ++i)
    if (RootItems[i]) RootItems[i]->Index = int32_t(i);
  if (!removed) return nullptr;
  ForgetGround(removed.get());
  RemoveFromMessageList(removed.get());
  // With Destroy set, `removed` goes out of scope and the item is deleted. Callers get nullptr
  // either way, so they cannot tell this from a failed removal.
  if (removed->DeathFlags & death_flag::Destroy) return nullptr;  // destroyed here
  return removed;
}

TItem* TWorld::ForEachItem(const std::function<bool(TItem&)>& Test) {
  // Roots are visited in order, each depth-first, and the first hit in the whole tree is returned.
  for (size_t i = 0; i < RootItems.size(); ++i)
    if (TItem* item = RootItems[i].get())
      if (TItem* found = VisitDepthFirst(*item, Test)) return found;
  return nullptr;
}

void TWorld::AddToMessageList(TItem* Item) {
  if (Item && std::find(MessageList.begin(), MessageList.end(), Item) == MessageList.end())
    MessageList.push_back(Item);
}

void TWorld::RemoveFromMessageList(TItem* Item) {
  // The found entry is overwritten by the last one, so removal is constant time but the list's
  // order is not kept.
  const auto found = std::find(MessageList.begin(), MessageList.end(), Item);
  if (found == MessageList.end()) return;
  *found = MessageList.back();
  MessageList.pop_back();
}

void TWorld::DeleteLater(TItem* Item, uint8_t Flags) {
  if (!Item) return;
  // Repeated calls OR their flags together, while the item is queued only once.
  Item->DeathFlags |= Flags;
  if (std::find(PendingDeletions.begin(), PendingDeletions.end(), Item) == PendingDeletions.end())
    PendingDeletions.push_back(Item);
}

void TWorld::FlushDeletions() {
  // Removing one item may destroy others in the list: ForgetItem clears their entries.
  for (size_t i = 0; i < PendingDeletions.size(); ++i) {
    // Walking by index rereads the size each time, so entries added during the loop are still
    // handled. Nulling the entry before the removal leaves nothing for a ForgetItem on this item
    // to find.
    TItem* item = PendingDeletions[i];
    if (!item) continue;
    PendingDeletions[i] = nullptr;
    // Items removed without the Destroy flag stay owned by the world in DetachedItems until
    // TakeDetachedItem hands them out.
    if (std::unique_ptr<TItem> kept = RemoveItem(item)) DetachedItems.push_back(std::move(kept));
  }
  PendingDeletions.clear();
}

std::unique_ptr<TItem> TWorld::TakeDetachedItem(TItem* Item) {
  const auto found = std::find_if(DetachedItems.begin(), DetachedItems.end(),
                                  [Item](const auto& kept) { return kept.get() == Item; });
  // Returns nullptr when the item was never detached or has already been taken.
  if (found == DetachedItems.end()) return nullptr;
  std::unique_ptr<TItem> item = std::move(*found);
  DetachedItems.erase(found);
  return item;
}

void TWorld::ClearWorld() {
  Ground = nullptr;
  // The draw lists are emptied while the items they name still exist.
  RetireManagers();
  // Moving the roots into a local empties the member while the items are destroyed. The explicit
  // clear is needed because a moved-from vector is only guaranteed valid, not empty.
  std::vector<std::unique_ptr<TItem>> items = std::move(RootItems);
  RootItems.clear();
  items.clear();
  MessageList.clear();
  // Meshes nobody holds belong to the list; held ones stay with their holders.
  for (TTesselator* mesh : MeshList)
    if (mesh->RefCount <= 0) delete mesh;
  MeshList.clear();
  // This runs after the items and meshes are gone; retired managers whose Users is still above
  // zero stay.
  FreeUnusedManagers();
  if (Renderer && Renderer->Streams) Renderer->Streams->ReleaseBuffers();
  TimedCommands.Reset();
}

void TWorld::ForgetItem(TItem* Item) {
  // Item must not be null. Pending entries are set to null rather than erased so FlushDeletions'
  // index stays valid.
  ItemRefs.Forget(*Item);
  std::replace(PendingDeletions.begin(), PendingDeletions.end(), Item, static_cast<TItem*>(nullptr));
  RemoveFromMessageList(Item);
  Templates.erase(std::remove(Templates.begin(), Templates.end(), Item), Templates.end());
  if (TMeshManager* manager = Item->Manager) {
    const int32_t index = Item->DrawListIndex;
    // The item is removed from the draw list only when its DrawListIndex still names it there.
    if (index >= 0 && index < int32_t(manager->DrawList.size()) && manager->DrawList[size_t(index)] == Item)
      manager->RemoveDrawItem(Item);
  }
  ForgetGround(Item);
}
