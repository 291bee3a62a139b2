// TShellTrace, the smoke trail of a projectile: its children are particle
// systems that it carries along; once stopped it lets their smoke die out
// and then removes itself.
#pragma once

#include "engine/world/item.h"

class TShellTrace : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  // Initialises every child.
  void Initialize() override;
  // Moves the trail to Position; its particle systems emit with velocity V
  // and drift with the wind.
  void Track(const TVector3& Position, const TVector3& V);
  void Stop() { Stopped = true; }
  // A stopped trace stops its emitters and deletes itself once their
  // particles are gone.
  bool Process() override;

  bool Stopped = false;
};
