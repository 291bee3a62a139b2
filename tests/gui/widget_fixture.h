// The fixture of the widget tests: a world with the test font, a GUI of
// 640 x 480 reading its own event queue, widgets added with properties, and
// frames of mouse input whose posted events are kept.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/gui/gui_events.h"
#include "engine/items/engine_item_classes.h"
#include "engine/world/world.h"
#include "gui/gui_test_support.h"

// Each test gets a world with the engine item classes and the test font in its resources, plus a
// GUI of 640 x 480 that is connected to the Events queue.
class TWidgetFixture : public testing::Test {
 protected:
  TWidgetFixture() : World(nullptr, EngineItemClasses()), GUI(NewItem<TGUI>("GUI", &World)) {
    std::tie(FontIndex, MapIndex) = AddTestFont(*World.Resources, Font);
    GUI->SetInput(nullptr, &Events);
    GUI->HandleMessage({gui_event::WindowSize, {640, 480, 0}});
  }

  // Reads the widget's default properties, overwrites only the entries whose names appear in
  // Extra, and writes them back. Extra names the widget does not have are ignored. The GUI then
  // takes ownership, and the returned pointer is owned by it.
  template <typename TKind>
  TKind* Add(const TProperties& Extra = {}) {
    auto item = NewItem<TKind>("Widget", &World);
    TProperties list;
    item->GetProperties(list);
    for (const TProperty& prop : Extra)
      if (TProperty* target = FindProperty(list, prop.Name)) *target = prop;
    item->SetProperties(list);
    return static_cast<TKind*>(GUI->AddChild(std::move(item)));
  }

  // The label's font and scale (widths in pixels) and more.
  TProperties FontProperties(std::initializer_list<TProperty> More = {}) {
    TProperties list;
    AddProperty(list, "UVMap", ptResource, FontIndex);
    AddProperty(list, "Characters mapping", ptResource, MapIndex);
    AddSingleProperty(list, "X scale", 128);
    AddSingleProperty(list, "Y scale", 128);
    list.insert(list.end(), More);
    return list;
  }

  // Each helper builds a one-entry list with the ordinary property builders and returns a copy of
  // that entry, so the name and type match what the widget's own list holds.
  static TProperty Int(std::string_view Name, int32_t Value) {
    TProperties list;
    AddProperty(list, Name, ptInteger, Value);
    return list[0];
  }
  static TProperty Real(std::string_view Name, float Value) {
    TProperties list;
    AddSingleProperty(list, Name, Value);
    return list[0];
  }
  static TProperty Flag(std::string_view Name, bool Value) {
    TProperties list;
    AddProperty(list, Name, ptBoolean, Value);
    return list[0];
  }

  // The mouse update lets the GUI handle what is queued. The queue's codes are then copied into
  // Posted and the queue is reset, so Posted holds only this frame's events.
  void Frame(float X, float Y) {
    GUI->UpdateMouse(X, Y);
    Posted.clear();
    for (int32_t i = 0; i < Events.Count(); ++i) Posted.push_back(Events[i].Code);
    Events.Reset();
  }

  int32_t CountPosted(int32_t Code) const { return int32_t(std::count(Posted.begin(), Posted.end(), Code)); }

  TTestFont Font;
  int32_t FontIndex = -1, MapIndex = -1;
  TWorld World;
  TCommandQueue Events;
  // Declaration order matters: World is built before the GUI that is created in it, and the GUI is
  // destroyed first, before Events and World, which it points into.
  std::unique_ptr<TGUI> GUI;
  std::vector<int32_t> Posted;
};
