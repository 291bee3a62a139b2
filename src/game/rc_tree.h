// TRCTree, the island's tree: a coloured tree that burns when a blast reaches
// it and leaves the world once it has sunk below it (into a crater of open
// water, as every tree sinks over the map's floor).
#pragma once

#include "engine/scenery/colored_tree.h"

class TRCTree : public TColoredTree {
 public:
  static const TItemClass Class;
  using TColoredTree::TColoredTree;
  const TItemClass& GetClass() const override { return Class; }

  // The coloured tree's step; below the world's extent it deletes itself.
  bool Process() override;
};
