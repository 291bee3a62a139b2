// rctool vml: lists the materials of a material list with their stages.
#include <cstdio>
#include <string>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"
#include "scene_workspace.h"
#include "tool_group.h"

namespace {

// Printed to stdout for --help, or to stderr when no arguments are given.
const char kUsage[] =
    "usage:\n"
    "  rctool vml list FILE.vml [--rdb FILE.rdb]\n"
    "      one line per material (index, name, ambient, diffuse and specular\n"
    "      colours, specular power), then one line per texture stage: the\n"
    "      texture, colour and alpha operations with their arguments, address\n"
    "      mode, result argument, filters and texture coordinates; texture\n"
    "      names come from the database given, or else the first *.rdb beside\n"
    "      the list or in the folder above it\n";

// Because this is noreturn, RunVml can end with a call to it and needs no return statement.
[[noreturn]] void BadUsage(const std::string& message) {
  throw EToolError(message + " (see rctool vml --help)", kToolBadUsage);
}

std::string ColorText(const TColorValue& c) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", double(c.R), double(c.G), double(c.B), double(c.A));
  return text;
}

// An index outside the database's range, including a negative one, prints as "-" and not a name.
std::string TextureText(const TWorld& world, int32_t texture) {
  if (texture < 0 || texture >= world.Resources->Count()) return "-";
  return world.Resources->Entry(texture).Name;
}

int List(const TToolArguments& arguments) {
  const TToolOptions options = ParseToolOptions(arguments, {"--rdb"}, {});
  if (options.Positional.size() != 1) BadUsage("list takes FILE.vml");
  const std::string& fileName = options.Positional[0];
  TSceneWorkspace workspace(options, fileName, false);
  TWorld& world = workspace.World();
  LoadToolMaterialList(world, fileName);
  // Each material's index is its position in the renderer's registry once the list has loaded.
  const auto& materials = world.Renderer->Materials;
  for (size_t index = 0; index < materials.size(); ++index) {
    const TMaterial& m = *materials[index];
    std::printf("%4zu  %-31s  ambient %s  diffuse %s  specular %s  power %g\n", index, m.Name.c_str(),
                ColorText(m.Ambient).c_str(), ColorText(m.Diffuse).c_str(), ColorText(m.Specular).c_str(),
                double(m.Power));
    // StageCount bounds the loop, so only the stages in use are printed, not every slot in Stages.
    for (int32_t stage = 0; stage < m.StageCount(); ++stage) {
      const TMaterialStage& s = m.Stages[size_t(stage)];
      std::printf(
          "        stage %d  texture %s  colour op %d (%d, %d)  alpha op %d (%d, %d)  address %d  result %d  "
          "filters %d/%d/%d  coordinates %d\n",
          stage, TextureText(world, s.Texture).c_str(), s.ColorOp, s.ColorArg1, s.ColorArg2, s.AlphaOp, s.AlphaArg1,
          s.AlphaArg2, s.AddressMode, s.ResultArg, s.MagFilter, s.MinFilter, s.MipFilter, s.TexCoordIndex);
    }
  }
  return kToolOk;
}

int RunVml(const TToolArguments& arguments) {
  if (arguments.empty() || arguments[0] == "--help") {
    // Giving no arguments counts as a usage error and exits with 2. Explicit --help exits with 0.
    std::fputs(kUsage, arguments.empty() ? stderr : stdout);
    return arguments.empty() ? kToolBadUsage : kToolOk;
  }
  // The subcommand name is dropped, so List sees only its own options and file.
  if (arguments[0] == "list") return List(TToolArguments(arguments.begin() + 1, arguments.end()));
  BadUsage("unknown command " + arguments[0]);
}

}  // namespace

RC_TOOL_GROUP(vml, "material lists: list", RunVml);
