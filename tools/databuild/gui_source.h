// The start scene's GUI source (gui.json): the item "GUI" in the scene form of
// items, where an item may name a style of the file's "styles" to start from.
// A style is a partial item (it may name a style itself); the item's own
// members replace the style's, except "properties", which are merged.
// Part files "gui_*.json" beside it add their "items" (with "styles" of their
// own besides the GUI file's) in file-name order before the GUI's children,
// which are thus drawn over them.
#pragma once

#include <filesystem>

#include "basics/json.h"

// The GUI item with every style filled in; fails with the path of a member at fault.
TJsonValue GUIItemJson(const std::filesystem::path& File);
