// TItemClass, an item class reference: the class name that scene files store
// and the virtual constructor the world's registry creates items with.
#pragma once

#include <memory>
#include <string_view>

class TItem;
class TWorld;

struct TItemClass {
  const char* Name;
  std::unique_ptr<TItem> (*Create)(std::string_view Name, TWorld* World, TItem* Parent);
};
