// The coloured tree: its colours as properties, and burning.
#include "engine/scenery/colored_tree.h"

#include <cmath>

#include "basics/numeric.h"
#include "engine/scenery/item_meshes.h"
#include "engine/scenery/scenery_properties.h"
#include "engine/scenery/tree_mesh.h"

const TItemClass TColoredTree::Class = {"TColoredTree", CreateItemOf<TColoredTree>};

TColoredTreeMesh* TColoredTree::ColoredMesh() const { return MainMeshOf<TColoredTreeMesh>(*this); }

void TColoredTree::CreateDefaults() {
  // Chosen before the tree defaults are created, so the mesh built there is the coloured kind.
  MeshClass = CreateMeshOf<TColoredTreeMesh>;
  TTree::CreateDefaults();
}

void TColoredTree::ConfigureMesh(TWholeTreeMesh& Mesh) {
  // Other mesh types keep their own colours.
  if (auto* colored = dynamic_cast<TColoredTreeMesh*>(&Mesh)) {
    colored->StemColour = StemColour;
    colored->CrownColour = CrownColour;
  }
}

int32_t TColoredTree::SetProperties(const TProperties& List) {
  using namespace scenery_property;
  // The colours are read first: the new mesh takes them before it is shared.
  StemColour = uint32_t(GetPropertyValue(List, StemColor, int32_t(StemColour)));
  CrownColour = uint32_t(GetPropertyValue(List, CrownColor, int32_t(CrownColour)));
  EndColour = uint32_t(GetPropertyValue(List, EndColor, int32_t(EndColour)));
  BurningTime = GetPropertyValue(List, scenery_property::BurningTime, BurningTime);
  BurningMaterial = GetPropertyText(List, scenery_property::BurningMaterial, BurningMaterial);
  const int32_t result = TTree::SetProperties(List);
  // Setting properties clears the fire state, so the tree can burn once again.
  Burning = Burnt = false;
  return result;
}

void TColoredTree::GetProperties(TProperties& List) const {
  using namespace scenery_property;
  TTree::GetProperties(List);
  AddProperty(List, StemColor, ptColor, int32_t(StemColour));
  AddProperty(List, CrownColor, ptColor, int32_t(CrownColour));
  AddProperty(List, EndColor, ptColor, int32_t(EndColour));
  AddProperty(List, scenery_property::BurningTime, ptInteger, BurningTime);
  AddShortTextProperty(List, scenery_property::BurningMaterial, BurningMaterial);
}

void TColoredTree::Ignite() {
  if (BurningTime <= 0 || Burnt || Burning) return;
  Burning = true;
  const float r = LocalRandom();
  // Spreads the duration by up to ±10 percent. For BurningTime 100 and r 0.75: (0.5 × 100 × 0.1) +
  // 0.5 truncates to 5, giving 105 ticks.
  BurnCounter = BurningTime + int32_t(std::trunc((r * 2 - 1) * float(BurningTime) * 0.1f + 0.5f));
  if (!BurningMaterial.empty()) SetPassMaterialName(0, BurningMaterial);
  SwayPhase = 0;
  MaxAngle /= 2;
  // The colours change from now on: this tree takes a mesh of its own, so
  // that the trees sharing its mesh stay green.
  if (const TColoredTreeMesh* shared = ColoredMesh()) {
    auto own = std::make_unique<TColoredTreeMesh>();
    // The copy takes the shared shape, then this tree's own colours.
    own->SetGeometry(shared->Geometry());
    ConfigureMesh(*own);
    ReplaceItemMesh(*this, std::move(own), false);
  }
  // The tree's fire and smoke.
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (TItem* child = Child(i)) child->StartEmitting();
}

void TColoredTree::Extinguish() {
  Burning = false;
  Burnt = true;
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (TItem* child = Child(i)) child->StopEmitting();
}

bool TColoredTree::Process() {
  const bool result = TTree::Process();
  if (!Burning) return result;
  if (TColoredTreeMesh* mesh = ColoredMesh()) {
    // t rises as the counter falls: with BurningTime 100 and 25 ticks left, t is 0.75.
    const float t = BurningTime > 0 ? 1 - float(BurnCounter) / float(BurningTime) : 1;
    mesh->StemColour = BlendColor(StemColour, EndColour, t);
    mesh->CrownColour = BlendColor(CrownColour, EndColour, t);
    mesh->Invalidate(false);
  }
  // The fire goes out on the tick after the counter reaches 0, so the last blend has been drawn
  // first.
  if (BurnCounter > 0)
    --BurnCounter;
  else
    Extinguish();
  return result;
}
