// rctool scene: a scene file as readable JSON and back, through the engine's
// own scene reader and writer.
#include <cstdio>
#include <string>

#include "basics/json.h"
#include "basics/memory_stream.h"
#include "engine/world/scene_file.h"
#include "engine/world/scene_json.h"
#include "engine/world/world.h"
#include "scene_workspace.h"
#include "tool_group.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  rctool scene dump FILE.vsd [--rdb FILE.rdb] [--vml FILE.vml]\n"
    "      prints the scene as JSON: renderer settings, tick length, gravity,\n"
    "      lights and the item tree (class, name, flags, transform, mesh\n"
    "      resources, passes, collision volumes, properties by name, children)\n"
    "  rctool scene build IN.json OUT.vsd [--rdb FILE.rdb] [--vml FILE.vml]\n"
    "      writes the scene of a JSON file, in the form dump prints, with the\n"
    "      engine's scene writer; members left out keep the class defaults\n"
    "  Resource and material names are resolved through the resource database\n"
    "  and material list given, or else the first *.rdb and *.vml found beside\n"
    "  the scene file or in the folder above it.\n";

// Options that take a value for both commands: the resource database and the material list that
// names are resolved through.
const std::vector<std::string> kDatabaseOptions = {"--rdb", "--vml"};

[[noreturn]] void BadUsage(const std::string& message) {
  throw EToolError(message + " (see rctool scene --help)", kToolBadUsage);
}

int Dump(const TToolArguments& arguments) {
  const TToolOptions options = ParseToolOptions(arguments, kDatabaseOptions, {});
  if (options.Positional.size() != 1) BadUsage("dump takes FILE.vsd");
  const std::string& fileName = options.Positional[0];
  // The whole file is read into memory and the scene is read from there.
  TMemoryDStream stream(ReadToolFile(fileName));
  // The workspace is given the scene's own path, so that without --rdb or --vml it can look beside
  // the scene for them.
  TSceneWorkspace workspace(options, fileName, true);
  TWorld& world = workspace.World();
  if (world.LoadScene(stream) != kStatusOk) throw EToolError(fileName + ": damaged scene");
  // The reader leaves out the items it cannot read; a tool says so.
  if (world.SkippedItems > 0)
    throw EToolError(fileName + ": damaged scene (item records that cannot be read: " +
                     std::to_string(world.SkippedItems) + "; damaged, or of a class rctool does not know)");
  // Only a scene that loaded without skipping items is printed, as JSON on stdout.
  std::fputs(WriteJson(SceneToJson(world)).c_str(), stdout);
  return kToolOk;
}

int Build(const TToolArguments& arguments) {
  const TToolOptions options = ParseToolOptions(arguments, kDatabaseOptions, {});
  if (options.Positional.size() != 2) BadUsage("build takes IN.json OUT.vsd");
  const std::string &input = options.Positional[0], &output = options.Positional[1];
  const std::vector<uint8_t> bytes = ReadToolFile(input);
  TJsonValue scene;
  std::string error;
  // The bytes are viewed as text without a copy. A parse error is reported with the input file's
  // name in front.
  if (!ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), scene, error))
    throw EToolError(input + ": " + error);
  // The workspace takes the output path here, so databases not named on the command line are
  // searched beside OUT.vsd, not beside the JSON.
  TSceneWorkspace workspace(options, output, true);
  // SceneFromJson fills the workspace's world, and the same world is then saved to OUT.vsd.
  if (!SceneFromJson(workspace.World(), scene, error)) throw EToolError(input + ": " + error);
  if (SaveSceneFile(workspace.World(), output) != kStatusOk) throw EToolError(output + ": cannot write");
  return kToolOk;
}

int RunScene(const TToolArguments& arguments) {
  // No command gives the usage on stderr and kToolBadUsage; --help gives it on stdout and success.
  if (arguments.empty() || arguments[0] == "--help") {
    std::fputs(kUsage, arguments.empty() ? stderr : stdout);
    return arguments.empty() ? kToolBadUsage : kToolOk;
  }
  const TToolArguments rest(arguments.begin() + 1, arguments.end());
  if (arguments[0] == "dump") return Dump(rest);
  if (arguments[0] == "build") return Build(rest);
  // BadUsage throws, so the function needs no return at its end.
  BadUsage("unknown command " + arguments[0]);
}

}  // namespace

RC_TOOL_GROUP(scene, "scene files: dump as JSON, build from JSON", RunScene);
