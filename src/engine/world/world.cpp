// TWorld: construction, the random streams, the item class registry, the
// frame (drawing, then the due ticks), the tick and the queues.
#include "engine/world/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "basics/assertion.h"
#include "basics/run_counters.h"
#include "engine/render/render_streams.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/debug_manager.h"

namespace {

constexpr uint32_t kRandomMultiplier = 97781173u;
constexpr int32_t kDefaultTickLength = 30;
constexpr uint32_t kMaxCatchUp = 1000;  // ms of ticks one frame may run

uint32_t SteadyMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Simulation time advances by whole ticks; a damaged length must not stop it.
uint32_t TickStep(int32_t TickLength) { return uint32_t(TickLength > 0 ? TickLength : kDefaultTickLength); }

// Whether time A lies after time B on the wrapping millisecond clock.
bool After(uint32_t A, uint32_t B) { return int32_t(A - B) > 0; }

}  // namespace

TWorld::TWorld(TDStream* Stream, std::span<const TItemClass* const> ItemClasses,
               std::span<const TResourceClass* const> ResourceClasses, TClock Clock)
    : Clock(Clock ? std::move(Clock) : TClock(SteadyMilliseconds)) {
  RegisterItemClass(TItem::Class);
  for (const TItemClass* itemClass : ItemClasses) RegisterItemClass(*itemClass);
  StartTime = ProcessTime = this->Clock();
  Resources = std::make_unique<TResourceManager>(Stream, ResourceClasses);
}

TWorld::~TWorld() {
  DetachedItems.clear();
  Resources->Reset();
  ClearWorld();
  Lights.clear();
  DirectionalCount = 0;
}

void TWorld::Initialize() {
  if (!DebugManager) {
    auto manager = std::make_unique<TDebugManager>(DebugVertexFormat, TDebugManager::kOrder, 0, this);
    DebugManager = manager.get();
    AddManager(std::move(manager));
  }
  Now = ProcessTime = StartTime = Clock();
}

// ---- Random streams ----

float TWorld::Random(float X) {
  const int32_t stream = RandomStream & (kRandomStreams - 1);
  RandomState[stream] = RandomState[stream] * kRandomMultiplier + RandomIncrement[stream];
  return float(double(RandomState[stream]) * (1.0 / 4294967295.0) * X);
}

uint32_t TWorld::SetRandomSeed(int32_t Stream, uint32_t State, uint32_t Increment) {
  RC_ASSERT(Stream >= 0 && Stream < kRandomStreams, "TWorld.SetRandomSeed: Stream out of range");
  RandomState[Stream] = State;
  RandomIncrement[Stream] = Increment;
  return State;
}

int32_t TWorld::RandomInt(int32_t N) { return int32_t(std::trunc(Random(float(std::max(0, N - 1))) + 0.5f)); }

// ---- Item classes ----

int32_t TWorld::RegisterItemClass(const TItemClass& Class) {
  const int32_t known = ItemClassIndex(Class.Name);
  if (known >= 0) return known;
  ItemClasses.push_back(&Class);
  return int32_t(ItemClasses.size()) - 1;
}

int32_t TWorld::ItemClassIndex(std::string_view Name) const {
  for (int32_t i = int32_t(ItemClasses.size()) - 1; i >= 0; --i)
    if (ItemClasses[size_t(i)]->Name == Name) return i;
  return -1;
}

const TItemClass* TWorld::ItemClassAt(int32_t Index) const {
  return Index >= 0 && Index < int32_t(ItemClasses.size()) ? ItemClasses[size_t(Index)] : nullptr;
}

std::unique_ptr<TItem> TWorld::CreateItem(std::string_view ClassName, std::string_view Name, TItem* Parent) {
  const TItemClass* itemClass = ItemClassAt(ItemClassIndex(ClassName));
  return itemClass ? itemClass->Create(Name, this, Parent) : nullptr;
}

// ---- Time ----

void TWorld::Frame() {
  Now = Clock();
  RelightLandscape();
  if (Renderer && Renderer->Active &&
      (Renderer->RendererState == renderer_state::Running || Renderer->RendererState == renderer_state::DeviceReady)) {
    Renderer->ShownView = Renderer->View;
    DrawScene();
  }
  // After a stall (a blocked display, a stopped process) the simulation catches up
  // at most kMaxCatchUp of ticks; the rest of the time is skipped.
  const uint32_t limit = std::max<uint32_t>(1, kMaxCatchUp / TickStep(TickLength));
  for (uint32_t ticks = 0; After(Now, ProcessTime + TickStep(TickLength)); ++ticks) {
    if (ticks == limit) {
      ProcessTime += (Now - ProcessTime) / TickStep(TickLength) * TickStep(TickLength);
      break;
    }
    Tick();
  }
}

void TWorld::DrawScene() {
  for (size_t i = 0; i < RootItems.size(); ++i) {
    TItem* item = RootItems[i].get();
    if (item && item->Flags & item_flag::Visible) item->Render();
  }
  for (auto& manager : Managers) manager->BuildBuffer();
  if (AfterBuild) AfterBuild();
  for (auto& manager : Managers) {
    if (manager->StreamIndex >= 0 && manager->HasQueuedDraws()) {
      Renderer->SelectStream(manager->StreamIndex);
      manager->DrawAll();
    }
    manager->ResetDrawList();
  }
}

void TWorld::Tick() {
  ++TickCount;
  // Items spawned during the tick wait for the next one; removals may shorten the list.
  const size_t count = RootItems.size();
  for (size_t i = 0; i < count && i < RootItems.size(); ++i) {
    TItem* item = RootItems[i].get();
    if (!item || !(item->Flags & item_flag::Processed)) continue;
    if (!Paused || item->Flags & item_flag::ProcessPaused) item->Process();
  }
  TCommandQueue& events = Process();
  if (AfterTick) AfterTick(events);
  ProcessTime += TickStep(TickLength);
  ++RunCounters.Ticks;
}

TCommandQueue& TWorld::Process() {
  Events.Reset();
  return Events;
}

void TWorld::PostTimedCommand(const TCommand& Command) {
  TCommand4 stamped;
  stamped.Code = Command.Code;
  for (int i = 0; i < 3; ++i) stamped.Args[i] = Command.Args[i];
  stamped.Args[3] = TickCount;
  TimedCommands.Add(stamped);
}

void TWorld::HandleMessage(const TCommand& Message) {
  // A handler may change the list: walk it by position.
  for (size_t i = 0; i < MessageList.size(); ++i) MessageList[i]->HandleMessage(Message);
}
