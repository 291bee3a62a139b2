// TColoredTree, a tree painted by vertex colours that can burn once: while it
// burns its colours turn towards EndColour and its particle-system children
// (fire and smoke) run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scenery/tree.h"

class TColoredTreeMesh;

class TColoredTree : public TTree {
 public:
  static const TItemClass Class;
  using TTree::TTree;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  bool Process() override;

  // Sets the tree on fire; nothing when it cannot burn (no burning time), has
  // burnt already or is burning.
  virtual void Ignite();
  // Puts the fire out; the tree stays burnt.
  virtual void Extinguish();

  uint32_t StemColour = 0xC08040FF;  // engine order, R in the low byte
  uint32_t CrownColour = 0x80FF8080;
  uint32_t EndColour = 0xFF000000;
  int32_t BurningTime = 0;  // ticks; 0 cannot burn
  int32_t BurnCounter = 0;  // ticks of fire left
  std::string BurningMaterial;
  bool Burning = false;
  bool Burnt = false;

 protected:
  void ConfigureMesh(TWholeTreeMesh& Mesh) override;

 private:
  TColoredTreeMesh* ColoredMesh() const;
};
