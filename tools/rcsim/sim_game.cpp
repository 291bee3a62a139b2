// Playing one game headless: the world and its clock, the timed tank that
// counts its shots, the world that counts damaging hits, and the frame loop
// that answers the game's commands the way the game application does.
#include "sim_game.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/heightmap/hcn_map.h"
#include "engine/terrain/landscape.h"
#include "engine/world/json_fields.h"
#include "game/app/auto_shop.h"
#include "game/app/player_ammo.h"
#include "game/game_ammo.h"
#include "game/game_commands.h"
#include "game/game_world.h"
#include "game/tank.h"
#include "game/template_loader.h"

namespace {

constexpr const char* kTimedTankClass = "TSimTank";
constexpr int32_t kStartMoney = 5000;  // as in the game

using TSteadyClock = std::chrono::steady_clock;

// What a tank's last firing turn did; hits still count for it until the
// tank fires again (napalm burns on through the turns of others).
struct TTurnTally {
  int32_t Shots = 0;
  int32_t DamagingHits = 0;
  int32_t SelfHits = 0;  // hits that damaged the tank that fired
  int32_t Ammo = -1;  // global index of the ammunition fired
};

}  // namespace

// A tank that times its plans and counts the projectiles it fires.
class TSimTank : public TTank {
 public:
  static const TItemClass Class;
  using TTank::TTank;
  const TItemClass& GetClass() const override { return Class; }

  void PlanTurn() override {
    const auto start = TSteadyClock::now();
    TTank::PlanTurn();
    if (PlanTimes) PlanTimes->push_back(std::chrono::duration<double, std::micro>(TSteadyClock::now() - start).count());
  }
  void Fire() override {
    const TGameWorld* game = GameWorld();
    if (!FiredThisTurn) {
      CloseShots();
      FiredThisTurn = true;
    }
    const int32_t before = game && game->Shells ? game->Shells->ChildCount() : 0;
    if (game) Turn.Ammo = game->GlobalAmmoIndex(WeaponIndex, AmmoIndex);
    TTank::Fire();
    if (game && game->Shells) Turn.Shots += game->Shells->ChildCount() - before;
  }
  // The turn is over; the hits of its shots may still come.
  void EndTurn() { FiredThisTurn = false; }
  // The last firing turn's hits, at most one of each kind per projectile
  // fired, count for the ammunition it fired.
  void CloseShots() {
    const int32_t hits = std::min(Turn.Shots, Turn.DamagingHits), selfHits = std::min(Turn.Shots, Turn.SelfHits);
    Shots += Turn.Shots;
    Hits += hits;
    if (Ammo && Turn.Ammo >= 0 && Turn.Ammo < int32_t(Ammo->size())) {
      TSimAmmoTally& tally = (*Ammo)[size_t(Turn.Ammo)];
      tally.Shots += Turn.Shots;
      tally.Hits += hits;
      tally.SelfHits += selfHits;
    }
    Turn = {};
    FiredThisTurn = false;
  }

  std::vector<double>* PlanTimes = nullptr;  // not owned
  std::vector<TSimAmmoTally>* Ammo = nullptr;  // the game's tallies by ammunition; not owned
  TTurnTally Turn;
  bool FiredThisTurn = false;
  int32_t Shots = 0, Hits = 0;
  int32_t DestroyedBy = -1;  // index of the tank whose shot destroyed it
};
const TItemClass TSimTank::Class = {kTimedTankClass, CreateItemOf<TSimTank>};

// The island, counting the craters dug into it.
class TSimIsland : public TIslandLandcape {
 public:
  using TIslandLandcape::TIslandLandcape;

  void MakeCrater(float Radius, float X, float Z) override {
    if (Radius >= 1 && Craters) ++*Craters;
    TIslandLandcape::MakeCrater(Radius, X, Z);
  }

  int32_t* Craters = nullptr;  // not owned
};

// A game world that notes the hits that damaged a tank other than the
// shooter, and those that damaged the shooter.
class TSimWorld : public TGameWorld {
 public:
  using TGameWorld::TGameWorld;

  void ApplyHit(TACAmmo& Ammo, TItem* HitObject) override {
    auto* shooter = dynamic_cast<TSimTank*>(Ammo.Shooter);
    if (!shooter) {
      TGameWorld::ApplyHit(Ammo, HitObject);
      return;
    }
    Before.clear();
    for (TTank* tank : Tanks)
      if (tank != shooter) Before.emplace_back(tank, tank->Health);
    const int32_t shooterHealth = shooter->Health;
    TGameWorld::ApplyHit(Ammo, HitObject);
    // Destroyed tanks have left Tanks but are still alive.
    if (std::any_of(Before.begin(), Before.end(), [](const auto& entry) { return entry.first->Health < entry.second; }))
      ++shooter->Turn.DamagingHits;
    if (shooter->Health < shooterHealth) ++shooter->Turn.SelfHits;
  }

 private:
  std::vector<std::pair<TTank*, int32_t>> Before;
};

namespace {

const TItemClass* const kSimClasses[] = {&TSimTank::Class};

// The item with its class replaced when it is a tank.
TJsonValue TimedTank(const TJsonValue& Item) {
  TJsonValue copy = Item;
  const TJsonValue* className = Item.IsObject() ? Item.Find("class") : nullptr;
  if (className && className->IsString() && className->String() == "TTank") copy.Set("class", kTimedTankClass);
  return copy;
}

// A template source, one item or {"items": [...]}, with its tanks timed.
TJsonValue WithTimedTanks(const TJsonValue& Source) {
  const TJsonValue* items = Source.IsObject() && !Source.Find("class") ? Source.Find("items") : nullptr;
  if (!items || !items->IsArray()) return TimedTank(Source);
  TJsonValue list = TJsonValue::Array();
  for (const TJsonValue& item : items->Elements()) list.Append(TimedTank(item));
  TJsonValue copy = Source;
  copy.Set("items", std::move(list));
  return copy;
}

int32_t ControllerOf(TSimAI AI, int32_t Tank, uint32_t Seed) {
  switch (AI) {
    case TSimAI::Easy: return tank_controller::Easy;
    case TSimAI::Medium: return tank_controller::Medium;
    case TSimAI::Hard: return tank_controller::Hard;
    default: return tank_controller::Easy + int32_t((uint32_t(Tank) + Seed) % 3);
  }
}

// Random stream 0 of the world from the game's seed.
void SeedWorld(TWorld& World, uint32_t Seed) {
  uint32_t state = Seed * 2654435761u + 0x9E3779B9u;
  state ^= state >> 16;
  World.SetRandomSeed(0, state, (Seed << 1) | 1);
}

}  // namespace

bool ReadSimData(const TSimOptions& Options, TSimData& Data, std::string& Error) {
  const std::filesystem::path folder(Options.DataFolder);
  std::vector<TJsonValue> sources;
  TJsonValue scene;
  if (!ReadTemplateFolder((folder / "templates").string(), sources, Error) ||
      !ReadSourceFile((folder / "scene.json").string(), scene, Error))
    return false;
  Data = {};
  for (const TJsonValue& source : sources) Data.Sources.push_back(WithTimedTanks(source));
  try {
    const std::string path = "scene.json";
    ReadJsonMember(scene, "gravity", path, Data.Gravity, JsonVector3);
    ReadJsonMember(scene, "tickLength", path, Data.TickLength, JsonInt32);
  } catch (const EJsonField& error) {
    Error = error.what();
    return false;
  }
  if (Options.Gravity > 0) Data.Gravity = {0, -Options.Gravity, 0};
  if (Data.TickLength <= 0) Data.TickLength = TSimData{}.TickLength;
  return true;
}

// ---- TSimGame ----

TSimGame::TSimGame(const TSimOptions& Options, const TSimArena& Arena, const TSimData& Data, int32_t Game)
    : Options(Options), Arena(Arena), Data(Data) {
  Result.Game = Game;
  Result.Seed = Options.Seed + uint32_t(Game);
}

TSimGame::~TSimGame() {
  if (World_) World_->ClearTanks();
  // The landscape goes before the world, which only refers to it.
  Island.reset();
}

const TGameWorld& TSimGame::World() const { return *World_; }

bool TSimGame::Start(std::string& Error) {
  World_ = std::make_unique<TSimWorld>(nullptr, kSimClasses, std::span<const TResourceClass* const>{},
                                       [this] { return Now; });
  TSimWorld& world = *World_;
  Map = MakeArenaMap(Arena);
  auto island = NewItem<TSimIsland>("Island", &world);
  island->Craters = &Result.Craters;
  Island = std::move(island);
  Island->SetMap(Map.get());
  world.Ground = Island.get();
  const float cell = float(Map->CellSize);
  world.Extent = {64 * cell + Island->MaxX, 64 * cell + 8000, 16 * cell + Island->MaxZ};
  world.Gravity = Data.Gravity;
  world.TickLength = world.TickInterval = Data.TickLength;
  world.FastTickInterval = Data.TickLength / 2;
  world.Paused = false;
  SeedWorld(world, Result.Seed);
  world.Shells = world.AddItem(NewItem<TItem>("Shells", &world));
  world.Traces = world.AddItem(NewItem<TItem>("Traces", &world));

  TItemList items;
  // Effects keep their timing, craters and debris; their particles are never seen.
  const TTemplateOptions headless{.WithoutMeshes = true, .WithoutEffects = true};
  for (const TJsonValue& source : Data.Sources)
    if (!ItemsFromJson(world, source, headless, items, Error)) return false;
  if (!InstallGameTemplates(world, std::move(items), TankTemplate, Error)) return false;
  for (int32_t index = 0; const TACAmmo* ammo = world.GetAmmo(index); ++index) Result.AmmoNames.push_back(ammo->Name);
  Result.Ammo.resize(Result.AmmoNames.size());

  if (!dynamic_cast<TSimTank*>(TankTemplate.get())) {
    Error = "the tank template is not a tank";
    return false;
  }
  Players.resize(Arena.Places.size());
  Totals.resize(Arena.Places.size());
  for (size_t i = 0; i < Players.size(); ++i) {
    Players[i].Kind = ControllerOf(Options.AI, int32_t(i), Result.Seed);
    Players[i].Money = kStartMoney;
    ResetPlayerAmmo(Players[i], world);
  }
  StartLevel();
  return true;
}

void TSimGame::StartLevel() {
  TSimWorld& world = *World_;
  ++Result.Levels;
  LevelStartTick = world.TickCount;
  for (size_t i = 0; i < Players.size(); ++i) {
    TPlayer& player = Players[i];
    int64_t before[6];
    for (uint32_t bit = 0; bit < 6; ++bit) before[bit] = InventoryValue(player, world, 1u << bit);
    std::vector<int32_t> counts(Result.Ammo.size());
    for (size_t kind = 0; kind < counts.size(); ++kind) counts[kind] = AmmoCount(player, int32_t(kind));
    AIShop(player, world);
    for (uint32_t bit = 0; bit < 6; ++bit)
      Totals[i].Bought[bit] += std::max<int64_t>(0, InventoryValue(player, world, 1u << bit) - before[bit]);
    for (size_t kind = 0; kind < counts.size(); ++kind)
      if (const TACAmmo* ammo = world.GetAmmo(int32_t(kind)))
        Result.Ammo[kind].Spent += int64_t(ammo->Price) * std::max(0, AmmoCount(player, int32_t(kind)) - counts[kind]);
    auto* tank = dynamic_cast<TSimTank*>(world.AddTank(0, Arena.Places[i]));
    if (!tank) continue;
    tank->Controller = player.Kind;
    tank->PlanTimes = &Result.PlanMicroseconds;
    tank->Ammo = &Result.Ammo;
    GiveAmmoToTank(player, *tank);
    player.Tank = tank;
    Tanks.push_back(tank);
  }
  world.NewGame();
}

void TSimGame::EndLevel() {
  TSimWorld& world = *World_;
  for (size_t i = 0; i < Tanks.size(); ++i) {
    TSimTank& tank = *Tanks[i];
    tank.CloseShots();
    TSimTankResult& total = Totals[i];
    total.Score += tank.Score;
    total.Kills += tank.Kills;
    total.Shots += tank.Shots;
    total.Hits += tank.Hits;
    TPlayer& player = Players[i];
    player.Money += tank.Score;
    TakeBackAmmo(player, tank, world);
    player.Tank = nullptr;
  }
  // As a level start does: the groups go empty through a cleared world, the
  // shells before the tanks that fired them.
  std::unique_ptr<TItem> shells = world.RemoveItem(world.Shells), traces = world.RemoveItem(world.Traces);
  for (TItem* group : {shells.get(), traces.get()})
    while (group && group->ChildCount() > 0)
      if (!group->RemoveChild(group->Child(group->ChildCount() - 1))) group->Children.pop_back();
  Tanks.clear();
  world.ClearWorld();
  world.Shells = world.AddItem(std::move(shells));
  world.Traces = world.AddItem(std::move(traces));
  Map = MakeArenaMap(Arena);
  Island->SetMap(Map.get());
  world.Ground = Island.get();
}

bool TSimGame::Step() {
  if (Over || Result.Ticks - LevelStartTick >= Options.MaxTicks) return false;
  TSimWorld& world = *World_;
  // The clock moves by one tick length a frame, so that every frame runs one tick.
  Now += uint32_t(world.TickLength);
  world.Frame();
  Result.Ticks = world.TickCount;
  bool levelOver = false;
  for (int32_t i = 0; i < world.Notifications.Count(); ++i) {
    const TCommand command = world.Notifications[i];
    switch (command.Code) {
      case game_command::TurnOver:
        for (TSimTank* tank : Tanks) tank->EndTurn();
        world.NextTurn();
        ++Result.Turns;
        break;
      case game_command::Points: world.TempStore.TakeValue<TVector3>(command.Args[0]); break;
      case game_command::TankDestroyed: {
        const int32_t victim = TankIndex(world.ItemRefs.Get(command.Args[0]));
        const int32_t shooter = TankIndex(world.ItemRefs.Get(command.Args[1]));
        if (victim >= 0) Tanks[size_t(victim)]->DestroyedBy = shooter;
        break;
      }
      case game_command::Winner:
        Result.Winner = TankIndex(world.ItemRefs.Get(command.Args[0]));
        Over = Result.Levels >= Options.Levels;
        if (!Over) levelOver = true;
        break;
      default: break;
    }
  }
  world.Notifications.Reset();
  if (levelOver) {
    EndLevel();
    StartLevel();
  }
  return !Over && Result.Ticks - LevelStartTick < Options.MaxTicks;
}

int32_t TSimGame::AmmoCount(const TPlayer& Player, int32_t Ammo) const {
  const int32_t* count = PlayerAmmoCount(Player, *World_, Ammo);
  return count ? std::max(0, *count) : 0;
}

int32_t TSimGame::TankIndex(const TItem* Tank) const {
  const auto found = std::find(Tanks.begin(), Tanks.end(), Tank);
  return Tank && found != Tanks.end() ? int32_t(found - Tanks.begin()) : -1;
}

TSimGameResult TSimGame::Finish() {
  Result.Timeout = !Over;
  for (size_t i = 0; i < Tanks.size(); ++i) {
    TSimTank& tank = *Tanks[i];
    tank.CloseShots();
    const TSimTankResult& before = Totals[i];
    Result.Tanks.push_back({tank.Controller, tank.Health, before.Score + tank.Score, before.Kills + tank.Kills,
                            before.Shots + tank.Shots, before.Hits + tank.Hits, tank.DestroyedBy,
                            Players[i].Money + tank.Score, before.Bought});
  }
  const std::unique_ptr<THCNMap> start = MakeArenaMap(Arena);
  for (int32_t z = 0; z < Map->Depth; ++z)
    for (int32_t x = 0; x < Map->Width; ++x) Result.CellsLowered += Map->GetCellHeight(x, z) < start->GetCellHeight(x, z);
  return std::move(Result);
}

// ---- TSimRunner ----

bool TSimRunner::Prepare(const TSimOptions& Options, std::string& Error) {
  this->Options = Options;
  return BuildArena(Options, Arena, Error) && ReadSimData(Options, Data, Error);
}

bool TSimRunner::Play(int32_t Game, TSimGameResult& Result, std::string& Error) const {
  TSimGame game(Options, Arena, Data, Game);
  if (!game.Start(Error)) return false;
  const auto start = TSteadyClock::now();
  while (game.Step()) {
  }
  const double seconds = std::chrono::duration<double>(TSteadyClock::now() - start).count();
  Result = game.Finish();
  Result.Seconds = seconds;
  return true;
}
