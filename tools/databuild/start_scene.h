// The start scene's source: the scene file of the data folder with the game
// templates of the templates folder. Each template file holds one item, or
// {"items": [...]}; a template item takes the place of the scene's root item
// of the same name (so a template can fill the "Explosions" group), the others
// follow the scene's items in file-name order. The GUI of gui.json beside the
// scene file, when there is one, takes the place of the scene's "GUI".
#pragma once

#include <filesystem>

#include "basics/json.h"

TJsonValue StartSceneJson(const std::filesystem::path& SceneFile, const std::filesystem::path& TemplateFolder);
