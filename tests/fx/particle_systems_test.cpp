// Particle systems: emission, killing, the fade-in ramp, the fountain's
// population, the properties scene files store and the mesh in the managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "basics/run_counters.h"
#include "engine/fx/particle_meshes.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/ps_fading_in.h"
#include "engine/fx/ps_fountain.h"
#include "engine/fx/ps_smoke.h"
#include "fx/fx_fixture.h"

namespace {

using ParticleSystems = FxWorld;

// Ages are read in storage order, so the killing test can see whether the survivors kept their
// order.
std::vector<uint32_t> Ages(const TParticlesMesh& mesh) {
  std::vector<uint32_t> ages;
  for (int32_t i = 0; i < mesh.Count; ++i) ages.push_back(mesh.Particles[size_t(i)].Age);
  return ages;
}

TEST_F(ParticleSystems, EmitPaysOutOnlyWholeParticlesAndKeepsTheRest) {
  auto system = NewItem<T3DParticleSystem>("ps", &World);
  // Fractions build up: 0.4, then 0.8, then 1.2 pays out one particle and keeps 0.2.
  EXPECT_EQ(system->Emit(0.4f), 0);
  EXPECT_EQ(system->Emit(0.4f), 0);
  EXPECT_EQ(system->Emit(0.4f), 1);
  EXPECT_NEAR(system->EmitAccumulator, 0.2f, 1e-5f);
  EXPECT_EQ(system->ParticleCount(), 1);
}

TEST_F(ParticleSystems, NothingIsOwedWhileEmissionIsStoppedNorAfterARestart) {
  auto system = NewItem<TPSFadingIn>("ps", &World);
  SetProperty(*system, "Density", 2.5f);
  // While emission is stopped, Process adds nothing to the accumulator, so no debt builds up over
  // the 100 ticks.
  system->EmissionStopped = true;
  for (int32_t tick = 0; tick < 100; ++tick) system->Process();
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_EQ(system->EmitAccumulator, 0);
  system->EmitAccumulator = 5000;  // owed from an earlier life
  // Initialize clears the stop flag and drops the 5000 owed, so one Process at density 2.5 emits
  // just 2 particles.
  system->Initialize();
  EXPECT_FALSE(system->EmissionStopped);
  system->Process();
  EXPECT_EQ(system->ParticleCount(), 2);
}

TEST(ParticlesMesh, AllocateAndCapacityStayWithinTheLimit) {
  TParticlesMesh mesh;
  // A new mesh starts with room for 32 particles.
  EXPECT_EQ(mesh.Capacity, 32);
  mesh.MaxParticles = 40;
  // The request is clamped to MaxParticles, and Capacity grows only as far as that limit.
  EXPECT_EQ(mesh.Allocate(100), 40);
  EXPECT_EQ(mesh.Capacity, 40);
  EXPECT_EQ(mesh.Allocate(5), 0);  // full: nothing, never a negative count
  // A negative request also grants nothing.
  EXPECT_EQ(mesh.Allocate(-5), 0);

  TParticlesMesh grown;
  grown.SetCapacity(33);
  // Asking for 33 grows the capacity to 64, not to 33.
  EXPECT_EQ(grown.Capacity, 64);
  grown.MaxParticles = 50;
  grown.SetCapacity(33);
  // The same request is capped at MaxParticles, 50.
  EXPECT_EQ(grown.Capacity, 50);

  // A lower limit keeps the particles alive.
  TParticlesMesh full;
  // The default limit lets 100 particles in at once.
  ASSERT_EQ(full.Allocate(100), 100);
  full.SetMaxParticles(10);
  full.SetCapacity(10);
  // Lowering the limit below Count neither drops particles nor shrinks the storage; it only blocks
  // further allocation.
  EXPECT_EQ(full.Count, 100);
  EXPECT_GE(full.Capacity, 100);
  EXPECT_EQ(full.Allocate(1), 0);
}

TEST_F(ParticleSystems, MaxParticlesFromAFileIsClampedToWhat16BitIndicesReach) {
  auto system = NewItem<T3DParticleSystem>("ps", &World);
  // Zero and negatives become 1, and 1000000 is cut to 16384, whose 16384 quads of 4 vertices need
  // exactly the 65536 vertices that 16-bit indices can reach.
  for (auto [stored, kept] : {std::pair{0, 1}, {-7, 1}, {500, 500}, {1000000, 16384}}) {
    SetProperty(*system, "Max particles", stored);
    EXPECT_EQ(system->Mesh()->MaxParticles, kept) << stored;
  }
}

TEST_F(ParticleSystems, KillingKeepsTheOrderUnlessFastKillingIsOn) {
  // LiveTotal is shared by all meshes, so the test compares against the count it found at the
  // start.
  const int64_t live = TParticlesMesh::LiveTotal;
  for (bool fast : {false, true}) {
    auto system = NewItem<T3DParticleSystem>("ps", &World);
    system->FastKilling = fast;
    ASSERT_EQ(system->Emit(10), 10);
    TParticlesMesh& mesh = *system->Mesh();
    for (int32_t i = 0; i < 10; ++i) mesh.Particles[size_t(i)].Age = uint32_t(i);
    // Killing particle 3 removes the one aged 3; indices 42 and -1 are outside the 10 live
    // particles and change nothing.
    system->Kill(3);
    system->Kill(42);  // ignored
    system->Kill(-1);
    // Fast killing moves the last particle, aged 9, into the gap; otherwise the later particles
    // shift down one slot each.
    if (fast)
      EXPECT_EQ(Ages(mesh), (std::vector<uint32_t>{0, 1, 2, 9, 4, 5, 6, 7, 8}));
    else
      EXPECT_EQ(Ages(mesh), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(TParticlesMesh::LiveTotal, live + 9);  // the count of all meshes follows
  }
  // Each system is destroyed at the end of its pass, and its particles leave the shared total with
  // it.
  EXPECT_EQ(TParticlesMesh::LiveTotal, live);
}

TEST_F(ParticleSystems, TheRunStatisticsKeepThePeakOfLiveParticles) {
  // The counters are reset so the peak reflects only this test's systems.
  RunCounters = {};
  auto a = NewItem<T3DParticleSystem>("a", &World);
  auto b = NewItem<T3DParticleSystem>("b", &World);
  a->DefaultLifetime = b->DefaultLifetime = 10;
  a->Emit(30);
  b->Emit(20);
  a->Process();
  // After a's Process the peak matches the shared live total, which holds at least the 30 + 20
  // emitted here.
  EXPECT_EQ(RunCounters.ParticlesPeak, uint64_t(TParticlesMesh::LiveTotal));
  EXPECT_GE(RunCounters.ParticlesPeak, 50u);
  a->KillAll();
  b->Process();
  // Killing a lowers the live count, but b's Process leaves the recorded peak where it was.
  EXPECT_GE(RunCounters.ParticlesPeak, 50u);  // a peak stays
}

TEST_F(ParticleSystems, ParticlesAgeAndDieByAgeSizeOrAlpha) {
  auto system = NewItem<T3DParticleSystem>("ps", &World);
  // With a lifetime of 0, all three particles die on their first Process.
  system->DefaultLifetime = 0;
  system->Emit(3);
  system->Process();  // born this tick's predecessor: a lifetime of 0 ends now
  EXPECT_EQ(system->ParticleCount(), 0);

  system->DefaultLifetime = 5;
  system->InitialVelocity = {1, 0, 0};
  system->Emit(3);
  TParticlesMesh& mesh = *system->Mesh();
  // One particle has no size and another a colour with zero alpha; both die on this tick, and only
  // particle 0 is left, aged 1 and moved by its velocity of 1.
  mesh.Particles[1].Size = 0;
  mesh.Particles[2].Color = 0x00FFFFFF;
  system->Process();
  ASSERT_EQ(system->ParticleCount(), 1);
  EXPECT_EQ(mesh.Particles[0].Age, 1u);
  EXPECT_FLOAT_EQ(mesh.Particles[0].Position.X, 1);
}

TEST_F(ParticleSystems, OlderParticlesStayInTheWorldWhenTheEmitterMoves) {
  auto system = NewItem<T3DParticleSystem>("ps", &World);
  system->DefaultLifetime = 100;
  system->Initialize();
  system->Emit(1);
  // By default the particles stay where they were emitted in the world: the mesh Offset follows
  // the emitter, and the particle position is shifted back by the same 100.
  system->SetPosition({100, 0, 0});
  system->Process();
  const TParticlesMesh& mesh = *system->Mesh();
  EXPECT_TRUE(system->Moved);
  EXPECT_FLOAT_EQ(mesh.Offset.X + mesh.Particles[0].Position.X, 0);
  // With local coordinates the particles travel with the emitter, so the move from 100 to 300
  // carries them 200 along.
  system->LocalCoordinates = true;
  system->SetPosition({300, 0, 0});
  system->Process();
  EXPECT_FLOAT_EQ(mesh.Offset.X + mesh.Particles[0].Position.X, 200);  // carried along
}

TEST_F(ParticleSystems, AFadingInSystemRampsItsAlphaByAPowerOfTwo) {
  struct TCase {
    uint32_t DefaultAlpha;
    std::vector<uint32_t> AlphaByAge;  // ages 0, 1, ...
  };
  // With a fade length of 8 the alpha climbs about 32 a tick, starts at 1 rather than 0, reaches
  // 255 at age 8, and from age 9 takes the default alpha.
  const TCase cases[] = {
      {255, {1, 32, 64, 96, 128, 160, 192, 224, 255, 255}},
      {254, {1, 32, 64, 96, 128, 159, 191, 223, 255, 254}},
  };
  for (const TCase& c : cases) {
    auto system = NewItem<TPSFadingIn>("ps", &World);
    SetProperty(*system, "Particles default color", c.DefaultAlpha << 24 | 0x336699);
    SetProperty(*system, "Particles default lifetime", 100);
    SetProperty(*system, "Particles default size", 1000);
    SetProperty(*system, "Slowdown", 1.0f);
    SetProperty(*system, "Fade in length", 8);
    ASSERT_EQ(system->Emit(1), 1);
    const TParticle& p = system->Mesh()->Particles[0];
    for (size_t age = 0; age < c.AlphaByAge.size(); ++age) {
      system->Process();  // colours from the age, then one tick older
      EXPECT_EQ(p.Color >> 24, c.AlphaByAge[age]) << "alpha " << c.DefaultAlpha << ", age " << age;
      // The fade touches only alpha; the colour's RGB bytes stay as set.
      EXPECT_EQ(p.Color & 0xFFFFFF, 0x336699u);
    }
  }
}

TEST_F(ParticleSystems, FadeInLengthsThatAreNoPowerOfTwoBecomeEight) {
  auto system = NewItem<TPSFadingIn>("ps", &World);
  // Powers of two are kept with their shift as the base-2 logarithm, for example 16 with 4 and 256
  // with 8; lengths such as 10 and 300 fall back to 8 with shift 3.
  for (auto [length, kept, shift] : {std::tuple{10, 8, 3}, {16, 16, 4}, {1, 1, 0}, {256, 256, 8}, {300, 8, 3}}) {
    SetProperty(*system, "Fade in length", length);
    EXPECT_EQ(system->FadeInLength, kept);
    EXPECT_EQ(system->FadeShift, shift);
  }
}

TEST_F(ParticleSystems, AFountainTopsItselfUpToItsPopulation) {
  auto fountain = NewItem<TPSFountain>("fountain", &World);
  SetProperty(*fountain, "Particles default lifetime", 1000);
  SetProperty(*fountain, "Particles default color", 0xFFFFFFFFu);
  SetProperty(*fountain, "Gravity", 0.0f);  // no drop comes back down
  EXPECT_EQ(fountain->Population, 250);
  ASSERT_EQ(fountain->Emit(200), 200);
  fountain->Process();
  EXPECT_EQ(fountain->ParticleCount(), 200);
  // After Process, with 200 alive, the accumulator holds the 50 still missing from the population
  // of 250, and the next Process emits them.
  EXPECT_FLOAT_EQ(fountain->EmitAccumulator, 50);
  fountain->Process();
  EXPECT_EQ(fountain->ParticleCount(), 250);
}

TEST_F(ParticleSystems, FountainDropsDieWhenTheyFallBackToTheEmitter) {
  auto fountain = NewItem<TPSFountain>("fountain", &World);
  SetProperty(*fountain, "Particles default lifetime", 1000);
  SetProperty(*fountain, "Particles default color", 0xFFFFFFFFu);
  // The property is stored under this spelling; at 0 no new drops come, so after 40 ticks every
  // drop has fallen back and died.
  SetProperty(*fountain, "Dencity", 0);
  fountain->Emit(20);
  for (int32_t tick = 0; tick < 40; ++tick) fountain->Process();
  EXPECT_EQ(fountain->ParticleCount(), 0);
}

TEST_F(ParticleSystems, GuardedDivisionsLeaveNoNaNs) {
  // A smoke with a colour ramp ending at the lifetime, a fire shrinking from its
  // lifetime, an explosion without a lifetime and a uniform emit without spacing.
  auto smoke = NewItem<TPSSmoke>("smoke", &World);
  // Here the colour ramp is exactly as long as the lifetime, and there is no start jitter to
  // shorten the lifetime.
  SetProperty(*smoke, "Particles default lifetime", 5);
  SetProperty(*smoke, "Colored length", 5);
  SetProperty(*smoke, "Start age jitter", 0);
  auto fire = NewItem<TPSFire>("fire", &World);
  SetProperty(*fire, "Particles default lifetime", 4);
  // Here the shrink starts at the lifetime itself, leaving no ticks to shrink over.
  SetProperty(*fire, "Shrink start", 4);
  auto explosion = NewItem<TPSExplosion>("boom", &World);
  SetProperty(*explosion, "Cicle completeness", 1.0f);
  auto uniform = NewItem<T3DParticleSystem>("trail", &World);
  SetProperty(*uniform, "Uniform emit", true);
  for (T3DParticleSystem* system : std::initializer_list<T3DParticleSystem*>{smoke.get(), fire.get(), explosion.get(),
                                                                             uniform.get()}) {
    SetProperty(*system, "Particles default size", 100);
    system->SetPosition({50, 0, 0});
    system->Emit(4);
    for (int32_t tick = 0; tick < 8; ++tick) {
      system->Process();
      for (int32_t i = 0; i < system->ParticleCount(); ++i) {
        const TParticle& p = system->Mesh()->Particles[size_t(i)];
        // The assertion stops at the first NaN size or position and names the system.
        ASSERT_FALSE(std::isnan(p.Size) || std::isnan(p.Position.X)) << system->Name;
      }
    }
  }
}

TEST_F(ParticleSystems, SmokesTakeIntegersAtTheEndsOfTheirRangeWithoutWrapping) {
  // Spins as fast as the integers reach turn in both directions, and the angles stay within a turn.
  for (const int32_t speed : {INT32_MAX, INT32_MIN}) {
    auto smoke = NewItem<TPSSmoke>("smoke", &World);
    SetProperty(*smoke, "Particles default size", 100);
    SetProperty(*smoke, "Particles default lifetime", 50);
    SetProperty(*smoke, "Rotation speed", speed);
    smoke->Emit(16);
    const TParticlesMesh& mesh = *smoke->Mesh();
    bool turning = false;
    // At least one particle must get a nonzero angular speed from the extreme setting.
    for (int32_t i = 0; i < mesh.Count; ++i) turning = turning || mesh.Particles[size_t(i)].AngularSpeed != 0;
    EXPECT_TRUE(turning) << speed;
    for (int32_t tick = 0; tick < 4; ++tick) smoke->Process();
    // After four ticks at full speed, every angle still lies strictly within one turn either way.
    for (int32_t i = 0; i < mesh.Count; ++i) EXPECT_LT(std::abs(mesh.Particles[size_t(i)].Angle), 360) << speed;
  }
  // A lifetime at the bottom of the integers, shortened by the start jitter, is none.
  auto brief = NewItem<TPSSmoke>("brief", &World);
  // INT32_MIN less a jitter of 10 would go below the integer range; every particle gets a lifetime
  // of 0 instead.
  SetProperty(*brief, "Particles default lifetime", INT32_MIN);
  SetProperty(*brief, "Start age jitter", 10);
  brief->Emit(8);
  for (int32_t i = 0; i < brief->ParticleCount(); ++i) EXPECT_EQ(brief->Mesh()->Particles[size_t(i)].Lifetime, 0u);
  // Growing for the longest time there is, an advanced smoke never comes to rise.
  auto rising = NewItem<TPSAdvSmoke>("rising", &World);
  SetProperty(*rising, "Particles default size", 100);
  SetProperty(*rising, "Particles default lifetime", 50);
  // The growth span is the largest integer, so after three ticks at an elevation speed of 1000 the
  // rise stays under 100.
  SetProperty(*rising, "Grow in length", INT32_MAX);
  SetProperty(*rising, "Shrink length", 1);
  SetProperty(*rising, "Elevation speed", 1000.0f);
  SetProperty(*rising, "Slowdown", 1.0f);
  rising->Emit(4);
  for (int32_t tick = 0; tick < 3; ++tick) rising->Process();
  for (int32_t i = 0; i < rising->ParticleCount(); ++i) EXPECT_LT(rising->Mesh()->Particles[size_t(i)].Velocity.Y, 100);
}

TEST_F(ParticleSystems, ScenesFindEveryPropertyByItsStoredName) {
  struct TCase {
    const char* ClassName;
    std::vector<std::string_view> Names;
  };
  const TCase cases[] = {
      {"T3DParticleSystem",
       {"Particles default color", "Particles default size", "Particles default lifetime", "Max particles",
        "Emitter radius", "Global velocity X", "Global velocity Y", "Global velocity Z", "Local coordinates",
        "Uniform emit", "Uniform emit space", "Rotation support", "Fast killing", "Reverse order"}},
      {"TPSFountain", {"Initial vertical speed", "Max horizontal speed", "Dencity", "Gravity", "Size jitter, %"}},
      {"TPSFire", {"Fade in length", "Grow in length", "Elevation speed", "Density", "Radius jitter", "Grow speed",
                   "Expansion speed", "Velocity jitter", "Slowdown", "Elevation jitter", "Shrink speed",
                   "Shrink start"}},
      {"TPSSmoke", {"End color", "Colored length", "Rotation speed", "Start age jitter"}},
      {"TPSExplosion", {"Cicle completeness"}},
      {"TPSExpSmoke", {"Spread angle", "Rotation slowdown"}},
      {"TPSAdvSmoke", {"Shrink length", "Shrink K", "Rotation slowdown"}},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TItem> item = World.CreateItem(c.ClassName, "x");
    ASSERT_NE(item, nullptr) << c.ClassName;
    // The list holds the base classes' properties first, then the class's own.
    const TProperties list = PropertiesOf(*item);
    // The class's own names close the list, in this order.
    ASSERT_GE(list.size(), c.Names.size());
    for (size_t i = 0; i < c.Names.size(); ++i)
      EXPECT_EQ(list[list.size() - c.Names.size() + i].Name, c.Names[i]) << c.ClassName;
    // And a copy through the list keeps them.
    std::unique_ptr<TItem> copy = item->Clone();
    const TProperties copied = PropertiesOf(*copy);
    ASSERT_EQ(copied.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(copied[i].Value, list[i].Value) << list[i].Name;
  }
}

TEST_F(ParticleSystems, RotationSupportSwitchesTheMeshOnce) {
  auto smoke = NewItem<TPSSmoke>("smoke", &World);
  // A smoke starts with a mesh that has no angle support.
  EXPECT_EQ(dynamic_cast<T3DAngleParticlesMesh*>(smoke->MainMesh), nullptr);
  SetProperty(*smoke, "Max particles", 300);
  SetProperty(*smoke, "Rotation support", true);
  // Switching rotation on replaces MainMesh with an angle mesh, and the mesh limit of 300 carries
  // over.
  EXPECT_NE(dynamic_cast<T3DAngleParticlesMesh*>(smoke->MainMesh), nullptr);
  // The new mesh takes the old one's place; no second mesh is added.
  EXPECT_EQ(smoke->Meshes.size(), 1u);
  EXPECT_EQ(smoke->Mesh()->MaxParticles, 300);
  // The order and cull mode stay as they are after the switch.
  EXPECT_EQ(smoke->Order, 1200);
  EXPECT_EQ(smoke->CullMode, 0);
}

TEST_F(ParticleSystems, AGrowingSystemIsLaidOutAnewInTheSmartManager) {
  // 250 quads fill most of a 32768-byte stream; 300 do not fit in it.
  auto added = NewItem<T3DParticleSystem>("ps", &World);
  added->DefaultLifetime = 1000;
  added->SetPosition({0, 0, 2000});
  // The world takes ownership, and AddItem hands back a plain pointer to the stored item.
  auto* system = static_cast<T3DParticleSystem*>(World.AddItem(std::move(added)));
  system->Initialize();
  ASSERT_EQ(system->Emit(250), 250);
  system->Process();  // the particles follow the emitter's place
  Frame();
  const TParticlesMesh& mesh = *system->Mesh();
  // Each of the 250 visible quads writes 4 vertices.
  EXPECT_EQ(mesh.VerticesWritten, 1000);
  EXPECT_EQ(mesh.VisibleCount, 250);
  const int32_t resizes = Renderer.MemoryStreams().Resizes;
  ASSERT_EQ(system->Emit(50), 50);
  ASSERT_NO_THROW(Frame());
  EXPECT_EQ(mesh.VerticesWritten, 1200);
  // The 300 quads give 300 × 4 vertices and 300 × 6 indices.
  EXPECT_EQ(mesh.IndicesWritten, 1800);
  // The stream no longer fits, so the managers count at least one more resize.
  EXPECT_GT(Renderer.MemoryStreams().Resizes, resizes);
  const TStreamInfo& stream = Renderer.Streams->Items[size_t(system->Manager->StreamIndex)];
  EXPECT_GE(stream.VertexBytes, 1200 * 28);
  // Shrinking refills in place, within the room it had.
  for (int32_t i = 0; i < 100; ++i) system->Kill(0);
  ASSERT_NO_THROW(Frame());
  EXPECT_EQ(mesh.VerticesWritten, 800);
}

}  // namespace
