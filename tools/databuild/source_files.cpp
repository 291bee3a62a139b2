// JSON data sources.
#include "source_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "build_error.h"
#include "engine/world/json_fields.h"

// The whole file is read as bytes and parsed in one go. Both a missing file and a syntax error
// throw EBuildError naming the file.
TJsonValue ReadJsonSource(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  if (!in) throw EBuildError(File.string() + ": cannot read");
  std::stringstream text;
  text << in.rdbuf();
  TJsonValue value;
  std::string error;
  if (!ParseJson(text.str(), value, error)) throw EBuildError(File.string() + ": " + error);
  return value;
}

// The error_code overload means a missing folder ends the loop with no files instead of throwing.
// Sorting full paths of one folder orders them by file name.
std::vector<std::filesystem::path> JsonSourcesIn(const std::filesystem::path& Folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Only a reference to Value is kept, so the JSON value must outlive this object and every object
// made from it.
TSourceObject::TSourceObject(const TJsonValue& Value, std::string Path) : Value_(Value), Path_(std::move(Path)) {
  if (!Value.IsObject()) throw EJsonField(Path_, "expected an object");
}

// Every reader goes through Member, so an absent member is a null pointer and a present one is
// checked by the Json* function named with the member's path.
const TJsonValue* TSourceObject::Member(std::string_view Name) const { return JsonMember(Value_, Name, Path_); }

// An absent member gives Default; a member of the wrong kind fails in JsonSingle with the member's
// path.
float TSourceObject::Number(std::string_view Name, float Default) const {
  const TJsonValue* member = Member(Name);
  return member ? JsonSingle(*member, PathOf(Name)) : Default;
}

int32_t TSourceObject::Int(std::string_view Name, int32_t Default) const {
  const TJsonValue* member = Member(Name);
  return member ? JsonInt32(*member, PathOf(Name)) : Default;
}

bool TSourceObject::Bool(std::string_view Name, bool Default) const {
  const TJsonValue* member = Member(Name);
  return member ? JsonBool(*member, PathOf(Name)) : Default;
}

std::string TSourceObject::Text(std::string_view Name, const std::string& Default) const {
  const TJsonValue* member = Member(Name);
  return member ? JsonString(*member, PathOf(Name)) : Default;
}

// Unlike Text, an absent member fails with the object's path and the missing name.
const std::string& TSourceObject::RequiredText(std::string_view Name) const {
  const TJsonValue* member = Member(Name);
  if (!member) throw EJsonField(Path_, "needs \"" + std::string(Name) + "\"");
  return JsonString(*member, PathOf(Name));
}

uint32_t TSourceObject::Color(std::string_view Name, uint32_t Default) const {
  const TJsonValue* member = Member(Name);
  return member ? JsonColor(*member, PathOf(Name)) : Default;
}

// An absent member fails here; a member that is not an object fails in the constructor with the
// member's path.
TSourceObject TSourceObject::Object(std::string_view Name) const {
  const TJsonValue* member = Member(Name);
  if (!member) throw EJsonField(Path_, "needs \"" + std::string(Name) + "\"");
  return TSourceObject(*member, PathOf(Name));
}

const std::vector<TJsonValue>& TSourceObject::Array(std::string_view Name) const {
  // A static empty vector lets an absent member still be returned by reference, and it lives as
  // long as the program.
  static const std::vector<TJsonValue> kNone;
  const TJsonValue* member = Member(Name);
  if (!member) return kNone;
  if (!member->IsArray()) throw EJsonField(PathOf(Name), "expected an array");
  return member->Elements();
}
