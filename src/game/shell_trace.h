// TShellTrace, the smoke trail of a projectile: it follows its projectile
// and, once stopped, removes itself.
#pragma once

#include "engine/world/item.h"

class TShellTrace : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  // Initialises every child.
  void Initialize() override;
  // Moves the trail's emitter to Position.
  void Track(const TVector3& Position);
  void Stop() { Stopped = true; }
  // A stopped trace deletes itself.
  bool Process() override;

  bool Stopped = false;
};
