// The tree item: its shape as properties, settling on the ground and swaying.
#include "engine/scenery/tree.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/scenery/item_meshes.h"
#include "engine/scenery/scenery_properties.h"
#include "engine/scenery/tree_mesh.h"
#include "engine/terrain/landscape.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/world/world.h"

// Registers the class name with the factory that creates a TTree.
const TItemClass TTree::Class = {"TTree", CreateItemOf<TTree>};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Upper bound of the sway angle in degrees.
constexpr float kMaxSwayDegrees = 90;
// Height differences from the ground up to this are left alone, so a settled tree is not moved
// each tick.
constexpr float kSettled = 0.0001f;
// While the floor is at or above the ground, Y moves by this times Gravity.Y per tick.
constexpr float kSinkingPerGravity = 10;

// std::lround rounds halves away from zero.
int32_t Rounded(float X) { return int32_t(std::lround(X)); }

// The shape's real-valued properties, in the order the item lists them.
struct TTreeSingle {
  std::string_view Name;
  float TTreeGeometry::*Field;
};
constexpr TTreeSingle kTreeSingles[] = {
    {scenery_property::LevelHeight, &TTreeGeometry::LevelHeight},
    {scenery_property::LevelStride, &TTreeGeometry::LevelStride},
    {scenery_property::InnerRadius, &TTreeGeometry::InnerRadius},
    {scenery_property::OuterRadius, &TTreeGeometry::OuterRadius},
    {scenery_property::InnerRadiusStep, &TTreeGeometry::InnerRadiusStep},
    {scenery_property::OuterRadiusStep, &TTreeGeometry::OuterRadiusStep},
    {scenery_property::HeightFactor, &TTreeGeometry::HeightFactor},
    {scenery_property::StemUHeight, &TTreeGeometry::StemUHeight},
    {scenery_property::StemVHeight, &TTreeGeometry::StemVHeight},
    {scenery_property::CrownUVRadius, &TTreeGeometry::CrownUVRadius},
    {scenery_property::StemBottomRadius, &TTreeGeometry::StemBottomRadius},
    {scenery_property::StemTopRadius, &TTreeGeometry::StemTopRadius},
    {scenery_property::StemHeight, &TTreeGeometry::StemHeight},
    {scenery_property::CrownStart, &TTreeGeometry::CrownStart},
};

}  // namespace

float TTree::LocalRandom() {
  // A single default-seeded generator for all trees, so the same sequence of phases comes back on
  // each run.
  static std::minstd_rand generator;
  return std::uniform_real_distribution<float>(0, 1)(generator);
}

TWholeTreeMesh* TTree::Mesh() const { return MainMeshOf<TWholeTreeMesh>(*this); }

void TTree::CreateDefaults() {
  TItem::CreateDefaults();
  // The default factory is set only when none is set, so a class choice made before is kept.
  if (!MeshClass) MeshClass = CreateMeshOf<TWholeTreeMesh>;
  CreateMeshes();
  ClearPasses();
  AddRenderPass(blend_factor::SrcAlpha, blend_factor::InvSrcAlpha, compare_func::LessEqual, compare_func::Greater, 0,
                true, true);
  CullMode = cull_mode::None;
  // The first phase comes from X: X 0 gives cos 0 = 1, so 5 degrees, about 0.087 radians; the
  // first SetPosition replaces it.
  SwayPhase = std::cos(Position.X / 180 * kPi / 200) * 5 / 180 * kPi;
}

void TTree::CreateMeshes() {
  std::unique_ptr<TTesselator> mesh = MeshClass();
  // Only tree meshes are configured; other mesh kinds are shared as built.
  if (auto* tree = dynamic_cast<TWholeTreeMesh*>(mesh.get())) ConfigureMesh(*tree);
  ReplaceItemMesh(*this, std::move(mesh), true);
}

// The base hook leaves the mesh unchanged.
void TTree::ConfigureMesh(TWholeTreeMesh&) {}

int32_t TTree::SetProperties(const TProperties& List) {
  using namespace scenery_property;
  CullMode = cull_mode::None;
  const int32_t result = TItem::SetProperties(List);
  // Stored in radians, listed in tenths of a degree: 15 gives 1.5 degrees, about 0.0262 radians.
  TweeningSpeed = float(GetPropertyValue(List, scenery_property::TweeningSpeed,
                                         Rounded(TweeningSpeed / kPi * 180 * 10))) /
                  180 / 10 * kPi;
  // A negative angle must not turn into a huge unsigned one.
  const int32_t degrees = GetPropertyValue(List, scenery_property::MaxAngle, Rounded(MaxAngle / kPi * 180));
  // -5 becomes 0, and 120 becomes 90, which is π/2.
  MaxAngle = std::clamp(float(degrees), 0.0f, kMaxSwayDegrees) / 180 * kPi;

  std::unique_ptr<TTesselator> created = MeshClass();
  auto* mesh = dynamic_cast<TWholeTreeMesh*>(created.get());
  // When MeshClass makes no tree mesh, the shape properties are ignored.
  if (!mesh) return result;
  const TWholeTreeMesh* current = Mesh();
  // Starting from the current shape keeps the values of properties missing from List.
  TTreeGeometry g = current ? current->Geometry() : TTreeGeometry{};
  g.Stem = GetPropertyBool(List, Stem, g.Stem);
  g.Smooth = GetPropertyValue(List, Smooth, g.Smooth);
  g.Levels = GetPropertyValue(List, Levels, g.Levels);
  // Each table entry reads its property into the field it points to.
  for (const TTreeSingle& single : kTreeSingles) g.*single.Field = GetPropertySingle(List, single.Name, g.*single.Field);
  // A refused shape keeps the one the tree had.
  if (!mesh->SetGeometry(g) && current) mesh->SetGeometry(current->Geometry());
  ConfigureMesh(*mesh);
  // The new mesh may be swapped for an equal one the world already lists.
  ReplaceItemMesh(*this, std::move(created), true);
  return result;
}

void TTree::GetProperties(TProperties& List) const {
  using namespace scenery_property;
  TItem::GetProperties(List);
  // The conversion back: 0.0262 radians gives 15.
  AddProperty(List, scenery_property::TweeningSpeed, ptInteger, Rounded(TweeningSpeed / kPi * 180 * 10));
  AddProperty(List, scenery_property::MaxAngle, ptInteger, Rounded(MaxAngle / kPi * 180));
  const TTreeGeometry g = Mesh() ? Mesh()->Geometry() : TTreeGeometry{};
  AddProperty(List, Geometry, ptGroup, 0);
  // The crown's sizes, the stem switch, then the stem's sizes.
  for (size_t i = 0; i < std::size(kTreeSingles); ++i) {
    // The stem switch goes just before Stem U height, between the crown's and the stem's sizes.
    if (kTreeSingles[i].Name == StemUHeight) AddProperty(List, Stem, ptBoolean, g.Stem);
    AddSingleProperty(List, kTreeSingles[i].Name, g.*kTreeSingles[i].Field);
  }
  AddProperty(List, Smooth, ptCount, g.Smooth);
  AddProperty(List, Levels, ptCount, g.Levels);
  AddProperty(List, "", ptGroupEnd, 0);
}

void TTree::SetPosition(const TVector3& V) {
  // Chosen once: trees that settle each tick must not jump in their sway.
  if (!PhaseChosen_) {
    // A phase in [-1, 1) radians.
    SwayPhase = LocalRandom() * 2 - 1;
    PhaseChosen_ = true;
  }
  TItem::SetPosition(V);
}

void TTree::SetOrientation(const TQuaternion& Q) {
  TItem::SetOrientation(Q);
  // WorldMatrix2 is built from WorldMatrix, so it is rebuilt after every orientation change.
  UpdateSway();
}

// The tilt about Z is sin(phase) × MaxAngle, so it stays within ±MaxAngle.
void TTree::UpdateSway() { WorldMatrix2 = MatrixMultiply(MatrixRotationZ(std::sin(SwayPhase) * MaxAngle), WorldMatrix); }

bool TTree::Process() {
  const bool result = TItem::Process();
  // Without a world, landscape or map, the tree neither sinks nor settles but still sways.
  const TLandscape* landscape = World ? WorldLandscape(*World) : nullptr;
  if (landscape && landscape->Map) {
    const TMap& map = *landscape->Map;
    const TVector3 p = GetWorldPosition();
    const int32_t ground = map.GetHeight(p.X, p.Z);
    // With the floor at or above the ground, the tree moves by gravity instead of resting on the
    // ground.
    if (map.FloorHeight >= ground) {
      SetPosition({Position.X, Position.Y + kSinkingPerGravity * World->Gravity.Y, Position.Z});
    } else if (const float d = p.Y - float(ground); std::abs(d) > kSettled) {
      SetPosition({Position.X, Position.Y - d, Position.Z});
    }
  }
  // Kept within a turn so that the phase keeps its precision on long runs.
  SwayPhase = std::fmod(SwayPhase + TweeningSpeed * 5, 2 * kPi);
  UpdateSway();
  return result;
}
