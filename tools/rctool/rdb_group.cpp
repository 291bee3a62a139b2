// rctool rdb: lists, extracts, adds and merges the entries of resource databases.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "basics/date_time.h"
#include "basics/file_stream.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "tool_group.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  rctool rdb list FILE\n"
    "      one line per entry: index, name, class, payload bytes, header bytes,\n"
    "      timestamp, and the kind's header (format, width x height, count)\n"
    "  rctool rdb extract FILE NAME OUT\n"
    "      writes the payload of entry NAME to OUT\n"
    "  rctool rdb add FILE NAME CLASS IN [--format N] [--width W --height H]\n"
    "                [--count N] [--texture NAME] [--replace]\n"
    "      adds IN's bytes as the payload of a new entry (FILE is created when\n"
    "      missing); --texture names a font's texture, --replace drops a live\n"
    "      entry of the same name first\n"
    "  rctool rdb merge FILE UPDATE\n"
    "      takes over UPDATE's entries that FILE lacks or holds older, then saves FILE\n";

// Throws and never returns. main turns it into the message and kToolBadUsage.
[[noreturn]] void BadUsage(const std::string& message) {
  throw EToolError(message + " (see rctool rdb --help)", kToolBadUsage);
}

// Opens fileName and reads its directory; a database that does not load fully is refused.
std::unique_ptr<TFileDStream> OpenDatabase(const std::string& fileName, TResourceManager& db) {
  // Two checks give separate messages for a missing path and for a folder. With the error_code
  // form, neither throws.
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) throw EToolError(fileName + ": no such file");
  if (!std::filesystem::is_regular_file(fileName, error)) throw EToolError(fileName + ": not a file");
  // The stream is handed back, and callers keep it in scope alongside db for the whole command,
  // even those that never use it again.
  auto stream = std::make_unique<TFileDStream>(fileName, kOpenRead);
  // Any status other than success or a bad signature counts as damage, with the manager's own
  // description appended.
  switch (db.Load(stream.get())) {
    case kStatusOk: return stream;
    case kStatusBadSignature: throw EToolError(fileName + ": not a resource database");
    default: throw EToolError(fileName + ": damaged resource database: " + db.LoadProblem());
  }
}

int32_t FindEntry(TResourceManager& db, const std::string& name, const std::string& fileName) {
  int32_t index = db.FindByName(name);
  if (index < 0) throw EToolError(name + ": no such resource in " + fileName);
  return index;
}

// Each kind recognised by dynamic_cast adds its own part after the format. A font's texture index
// is range-checked against the database before its name is looked up; otherwise "(none)" is shown.
std::string HeaderText(const TResource& resource, TResourceManager& db) {
  std::string text = "format " + std::to_string(resource.Format());
  if (auto* image = dynamic_cast<const TImageResource*>(&resource))
    text += ", " + std::to_string(image->Width) + "x" + std::to_string(image->Height);
  if (auto* array = dynamic_cast<const TArrayResource*>(&resource))
    text += ", count " + std::to_string(array->Count);
  if (auto* font = dynamic_cast<const TFontResource*>(&resource))
    text += ", texture " + (font->TextureIndex >= 0 && font->TextureIndex < db.Count()
                                ? db.Entry(font->TextureIndex).Name
                                : std::string("(none)"));
  // An entry without a payload is still listed, marked damaged.
  if (!resource.HasPayload()) text += ", damaged";
  return text;
}

int List(const TToolArguments& arguments) {
  if (arguments.size() != 1) BadUsage("list takes FILE");
  TResourceManager db(nullptr);
  auto stream = OpenDatabase(arguments[0], db);
  for (int32_t index = 0; index < db.Count(); ++index) {
    const TResourceEntry& entry = db.Entry(index);
    const TResource& resource = *db.GetResource(index);
    // The name column is 31 wide, the same as the longest name add accepts.
    std::printf("%4d  %-31s  %-16s  %9d  %2d  %s  %s\n", index, entry.Name.c_str(),
                resource.GetClass().Name, entry.Size, entry.HeaderBytes,
                DateTimeToIso(entry.Timestamp).c_str(), HeaderText(resource, db).c_str());
  }
  return kToolOk;
}

int Extract(const TToolArguments& arguments) {
  if (arguments.size() != 3) BadUsage("extract takes FILE NAME OUT");
  TResourceManager db(nullptr);
  auto stream = OpenDatabase(arguments[0], db);
  // FindEntry throws on an unknown name, and a damaged entry is refused before OUT is touched.
  const TResource& resource = *db.GetResource(FindEntry(db, arguments[1], arguments[0]));
  if (!resource.HasPayload()) throw EToolError(arguments[1] + ": damaged entry in " + arguments[0]);
  std::span<const uint8_t> payload = resource.Payload();
  WriteToolFile(arguments[2], payload.data(), payload.size());
  return kToolOk;
}

// The element count a payload implies when --count is not given.
int32_t DefaultCount(const TResource& resource) {
  if (dynamic_cast<const TTextResource*>(&resource)) return resource.Size();
  if (dynamic_cast<const TFontResource*>(&resource)) return resource.Size() / 16;
  if (dynamic_cast<const TCharMapResource*>(&resource)) return resource.Size() / 4;
  return 0;
}

// Sets the kind's header fields from the options, refusing those that do not apply.
void ApplyHeaderOptions(TResource& resource, const TToolOptions& options, TResourceManager& db) {
  // Only used after checking that the option was given.
  auto number = [&](const char* name) { return ParseToolNumber(name, *options.Value(name)); };
  if (options.Value("--format")) resource.SetFormat(number("--format"));

  auto* image = dynamic_cast<TImageResource*>(&resource);
  // Width and height must come together and only for image kinds; either one alone is a usage
  // error.
  if (options.Value("--width") || options.Value("--height")) {
    if (!image) BadUsage("--width and --height apply to image and texture resources");
    if (!options.Value("--width") || !options.Value("--height")) BadUsage("give both --width and --height");
    image->Width = number("--width");
    image->Height = number("--height");
  }

  auto* array = dynamic_cast<TArrayResource*>(&resource);
  if (options.Value("--count") && !array) BadUsage("--count applies to array kinds");
  // Every array kind gets a Count, from --count or else derived from the payload size. That is why
  // this runs after Add has copied the payload in.
  if (array) array->Count = options.Value("--count") ? number("--count") : DefaultCount(resource);

  auto* font = dynamic_cast<TFontResource*>(&resource);
  // A font must name its texture, which must be an entry already in the same database. The stored
  // value is that entry's index, not its name.
  if (options.Value("--texture")) {
    if (!font) BadUsage("--texture applies to font resources");
    font->TextureIndex = db.FindByName(*options.Value("--texture"));
    if (font->TextureIndex < 0) throw EToolError(*options.Value("--texture") + ": no such texture");
  } else if (font) {
    BadUsage("a font needs --texture NAME");
  }
}

int Add(const TToolArguments& arguments) {
  TToolOptions options = ParseToolOptions(
      arguments, {"--format", "--width", "--height", "--count", "--texture"}, {"--replace"});
  if (options.Positional.size() != 4) BadUsage("add takes FILE NAME CLASS IN");
  const std::string& fileName = options.Positional[0];
  const std::string& name = options.Positional[1];
  const std::string& className = options.Positional[2];
  // 31 characters is the longest name this tool accepts.
  if (name.empty() || name.size() > 31) BadUsage("a name has 1 to 31 characters");

  TResourceManager db(nullptr);
  std::unique_ptr<TFileDStream> stream;
  // An existing file is opened and loaded. Otherwise db starts empty and a new file is written at
  // the end.
  if (std::filesystem::exists(fileName)) stream = OpenDatabase(fileName, db);
  // Class names are looked up among the classes this manager knows.
  int32_t kind = db.ClassIndex(className);
  if (kind < 0) BadUsage("unknown resource class " + className);

  std::vector<uint8_t> payload = ReadToolFile(options.Positional[3]);
  // The size is held as int32_t below, so larger inputs are refused.
  if (payload.size() > size_t(INT32_MAX)) throw EToolError(options.Positional[3] + ": too large");
  int32_t size = int32_t(payload.size());
  std::shared_ptr<TResource> resource = db.ClassAt(kind)->Create(&db, 0, size, kind);
  resource->SetSize(size);
  // Skipped for an empty input. Otherwise the payload bytes are copied in, and the resource is
  // marked loaded before the header options are applied.
  if (size > 0) std::memcpy(resource->Data(), payload.data(), resource->Payload().size());
  resource->SetLoadState(kResourceLoaded);
  ApplyHeaderOptions(*resource, options, db);

  // A live entry of the same name blocks the add unless --replace deletes it first. A failing
  // AddResource is still reported as a duplicate.
  if (int32_t present = db.FindByName(name); present >= 0) {
    if (!options.Has("--replace")) throw EToolError(name + ": already in " + fileName + " (see --replace)");
    db.DeleteResource(present);
  }
  if (db.AddResource(name, resource) < 0) throw EToolError(name + ": already in " + fileName);
  // A loaded database is written back with Save; a new one goes to fileName with SaveToFile.
  int status = stream ? db.Save() : db.SaveToFile(fileName);
  if (status != kStatusOk) throw EToolError(fileName + ": cannot write");
  return kToolOk;
}

int Merge(const TToolArguments& arguments) {
  if (arguments.size() != 2) BadUsage("merge takes FILE UPDATE");
  TResourceManager db(nullptr);
  auto stream = OpenDatabase(arguments[0], db);
  // Update files know fonts as an extra class, as the program reads them.
  const TResourceClass* extra[] = {&TFontResource::Class};
  TResourceManager update(nullptr, extra);
  auto updateStream = OpenDatabase(arguments[1], update);
  // taken counts the entries copied over from update. Only FILE is saved; UPDATE is left as it
  // was.
  int32_t taken = db.MergeFrom(update, 1);
  if (db.Save() != kStatusOk) throw EToolError(arguments[0] + ": cannot write");
  std::printf("merged %d entries\n", taken);
  return kToolOk;
}

int RunRdb(const TToolArguments& arguments) {
  // No command is a usage error with the usage on stderr; --help succeeds with it on stdout.
  if (arguments.empty() || arguments[0] == "--help") {
    std::fputs(kUsage, arguments.empty() ? stderr : stdout);
    return arguments.empty() ? kToolBadUsage : kToolOk;
  }
  TToolArguments rest(arguments.begin() + 1, arguments.end());
  if (arguments[0] == "list") return List(rest);
  if (arguments[0] == "extract") return Extract(rest);
  if (arguments[0] == "add") return Add(rest);
  if (arguments[0] == "merge") return Merge(rest);
  BadUsage("unknown command " + arguments[0]);
}

}  // namespace

RC_TOOL_GROUP(rdb, "resource databases: list, extract, add, merge", RunRdb);
