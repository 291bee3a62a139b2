// Scene files on disk: the world's scene and single item records (the
// templates the game clones) read from and written to named files. Writing
// replaces a file atomically, so a failed save leaves the old one whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TItem;
class TWorld;

// Signatures of a scene file.
inline constexpr char kSceneTag2[] = "VSD2";  // old: 44-byte lights, skipped
inline constexpr char kSceneTag3[] = "VSD3";
inline constexpr int32_t kSceneFormatNumber = 47;

// TWorld::LoadScene on the file: 0 or -2. A file that cannot be opened raises EInOutError.
int32_t LoadSceneFile(TWorld& World, const std::string& FileName);
// TWorld::SaveScene into the file: 0 or -3.
int32_t SaveSceneFile(TWorld& World, const std::string& FileName);
// The item of a file holding one item record, not added to the world; null
// when it cannot be read. A file that cannot be opened raises EInOutError.
std::unique_ptr<TItem> ReadItemFile(TWorld& World, const std::string& FileName);
// One item record (with its children) as a file: 0 or -3.
int32_t SaveItemFile(const TItem& Item, const std::string& FileName);
