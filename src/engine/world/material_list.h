// Material list files on disk ("ML00"): the renderer's material registry read
// from and written to a named file, the writer replacing it atomically.
#pragma once

#include <cstdint>
#include <string>

class TWorld;

inline constexpr char kMaterialListTag[] = "ML00";

// TWorld::LoadMaterials on the file: 0, -3 or -4. A file that cannot be opened raises EInOutError.
int32_t LoadMaterialsFile(TWorld& World, const std::string& FileName);
// TWorld::SaveMaterials into the file: 0 or -3.
int32_t SaveMaterialsFile(TWorld& World, const std::string& FileName);
