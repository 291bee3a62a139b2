// TGUIPoint, a point of a polyline, and TGUILine, which draws a polyline
// through its TGUIPoint children in order, each point in its own colour.
#pragma once

#include <string_view>

#include "engine/gui/gui_item.h"

class TGUIPoint : public TGUIItem {
 public:
  static const TItemClass Class;
  using TGUIItem::TGUIItem;
  const TItemClass& GetClass() const override { return Class; }
};

class TGUILine : public TGUIItem {
 public:
  static const TItemClass Class;
  using TGUIItem::TGUIItem;
  const TItemClass& GetClass() const override { return Class; }

  void Draw(TScreen& Screen) override;
};
