// Reading the data sources: JSON files parsed with the engine's JSON reader,
// and TSourceObject, one object of a source read member by member with
// defaults, failing with the member's path when a value has the wrong kind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "basics/json.h"

// The parsed file; EBuildError naming the file and line on a syntax error.
TJsonValue ReadJsonSource(const std::filesystem::path& File);
// The ".json" files of a folder in name order; none when it does not exist.
std::vector<std::filesystem::path> JsonSourcesIn(const std::filesystem::path& Folder);

class TSourceObject {
 public:
  // Fails unless Value is an object.
  TSourceObject(const TJsonValue& Value, std::string Path);

  const TJsonValue* Member(std::string_view Name) const;
  float Number(std::string_view Name, float Default) const;
  int32_t Int(std::string_view Name, int32_t Default) const;
  bool Bool(std::string_view Name, bool Default) const;
  std::string Text(std::string_view Name, const std::string& Default) const;
  const std::string& RequiredText(std::string_view Name) const;
  // A "0xAARRGGBB" string or a number.
  uint32_t Color(std::string_view Name, uint32_t Default) const;
  // The member, which must be an object.
  TSourceObject Object(std::string_view Name) const;
  // The elements of an array member (none when it is absent).
  const std::vector<TJsonValue>& Array(std::string_view Name) const;
  // The path of a member, for messages.
  std::string PathOf(std::string_view Name) const { return Path_ + "." + std::string(Name); }
  const std::string& Path() const { return Path_; }
  const TJsonValue& Value() const { return Value_; }

 private:
  const TJsonValue& Value_;
  std::string Path_;
};
