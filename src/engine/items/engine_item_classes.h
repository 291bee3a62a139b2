// The engine's item classes: every world that reads the engine's scenes
// registers them, in this order, before its own.
#pragma once

#include <span>

#include "engine/world/item.h"

std::span<const TItemClass* const> EngineItemClasses();
