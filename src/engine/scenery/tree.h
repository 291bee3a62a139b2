// TTree, a tree that stands on the terrain and sways in the wind: its second
// matrix turns the crown about the foot of the stem, by at most MaxAngle.
#pragma once

#include "engine/world/item.h"

class TWholeTreeMesh;

class TTree : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  // A new mesh of the item's mesh class with the default shape.
  void CreateMeshes() override;
  // Applies the sway settings and builds a mesh of the shape the list gives.
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The first placement also picks where in its sway the tree starts.
  void SetPosition(const TVector3& V) override;
  // Keeps the sway matrix in step with the item's matrix.
  void SetOrientation(const TQuaternion& Q) override;
  // Settles on the ground (sinks over open water), then sways on.
  bool Process() override;

  float SwayPhase = 0;                    // radians
  float TweeningSpeed = 0.0052359877f;    // added five times to the phase each tick
  float MaxAngle = 0.08726646f;           // largest sway angle, radians

 protected:
  // Sets up a mesh the list has shaped, before it is offered for sharing.
  virtual void ConfigureMesh(TWholeTreeMesh& Mesh);
  // Uniform in [0, 1) from a generator of the scenery's own: trees never
  // draw from the world's random streams, whose sequence the game depends on.
  static float LocalRandom();
  TWholeTreeMesh* Mesh() const;
  void UpdateSway();

 private:
  bool PhaseChosen_ = false;
};
