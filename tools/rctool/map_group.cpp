// rctool map: describes terrain files and draws them as top views.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "basics/file_stream.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_word.h"
#include "engine/heightmap/terrain_file.h"
#include "math/color.h"
#include "math/light.h"
#include "tool_group.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  rctool map info FILE\n"
    "      width and depth in cells, the range of cell heights, and the number\n"
    "      of water cells (height 0)\n"
    "  rctool map png FILE OUT.png [--lit]\n"
    "      a top view, one pixel per cell, row 0 (the north edge) at the top, in\n"
    "      the cells' base colours, or with --lit in the colours the engine's\n"
    "      default sun and ambient light give them\n";

// The game's cell size; it only scales the lighting slopes.
constexpr int32_t kCellSize = 256;

// Throws rather than returns, so callers need no return after it. main prints the message and
// exits with kToolBadUsage.
[[noreturn]] void BadUsage(const std::string& message) {
  throw EToolError(message + " (see rctool map --help)", kToolBadUsage);
}

TTerrainImage ReadTerrain(const std::string& fileName) {
  std::error_code error;
  // Checked first so that a missing path or a folder gets "no such file" rather than a read error.
  // The error_code overload reports the problem instead of throwing.
  if (!std::filesystem::is_regular_file(fileName, error)) throw EToolError(fileName + ": no such file");
  TTerrainImage image;
  int status;
  // Problems opening or reading arrive as EInOutError. Format problems come back as a status and
  // are told apart below.
  try {
    TFileDStream stream(fileName, kOpenRead);
    status = ReadTerrainFile(stream, image);
  } catch (const EInOutError&) {
    throw EToolError(fileName + ": cannot read");
  }
  if (status == kStatusBadSignature) throw EToolError(fileName + ": not a terrain file");
  if (status != kStatusOk)
    throw EToolError(fileName + ": damaged terrain file (bad dimensions or too few cells)");
  return image;
}

int Info(const TToolArguments& arguments) {
  if (arguments.size() != 1) BadUsage("info takes FILE");
  const TTerrainImage image = ReadTerrain(arguments[0]);
  // These start values make the first cell set both ends. A file with no cells would print 255..0.
  uint32_t lowest = 255, highest = 0;
  int32_t water = 0;
  for (uint32_t word : image.Words) {
    const uint32_t height = map_word::Height(word);
    lowest = std::min(lowest, height);
    highest = std::max(highest, height);
    water += height == 0;
  }
  std::printf("width %d\ndepth %d\nheights %u..%u (%u..%u units)\nwater cells %d of %zu\n", image.Width,
              image.Depth, lowest, highest, lowest * 64, highest * 64, water, image.Words.size());
  return kToolOk;
}

int Png(const TToolArguments& arguments) {
  const TToolOptions options = ParseToolOptions(arguments, {}, {"--lit"});
  if (options.Positional.size() != 2) BadUsage("png takes FILE OUT.png");
  const TTerrainImage image = ReadTerrain(options.Positional[0]);
  // The engine map is filled from the image. Only with --lit is it given normals and light, since
  // the unlit view needs just the base colours.
  THCNMap map(image.Width, image.Depth, kCellSize);
  map.LoadFromImage(image);
  const bool lit = options.Has("--lit");
  if (lit) {
    map.UpdateNormals({0, 0, map.Width - 1, map.Depth - 1});
    TLight sun{};
    // A single directional light with its vector scaled to length 256, plus a grey ambient colour,
    // fixed here as the default lighting the usage describes.
    MakeLight(lkDirectional, VectorSetLength({128, -64, 0}, 256), sun, 0.5f, 0.5f, 0.5f, 0);
    map.SetLight(PackColor(96, 96, 96, 0), {&sun, 1});
    map.RelightAll();
  }
  TPixelImage picture{map.Width, map.Depth, std::vector<uint32_t>(map.MapWords.size())};
  for (size_t i = 0; i < picture.Pixels.size(); ++i) {
    // Lit pixels take the relit colours in MapWords, and unlit ones take each cell's base colour.
    const uint32_t color = lit ? map_word::WideColor(map.MapWords[i]) : map_word::WideColor(map.Cells[i].BaseColor());
    // Keeps the colour's low 24 bits and sets the top byte to 0xFF.
    picture.Pixels[i] = (color & 0xFFFFFF) | 0xFF000000;
  }
  if (WritePngFile(options.Positional[1], picture, false) != kStatusOk)
    throw EToolError(options.Positional[1] + ": cannot write");
  return kToolOk;
}

int RunMap(const TToolArguments& arguments) {
  // No command at all is a usage error, with help on stderr. --help asks for the help and gets it
  // on stdout with success.
  if (arguments.empty() || arguments[0] == "--help") {
    std::fputs(kUsage, arguments.empty() ? stderr : stdout);
    return arguments.empty() ? kToolBadUsage : kToolOk;
  }
  TToolArguments rest(arguments.begin() + 1, arguments.end());
  if (arguments[0] == "info") return Info(rest);
  if (arguments[0] == "png") return Png(rest);
  BadUsage("unknown command " + arguments[0]);
}

}  // namespace

RC_TOOL_GROUP(map, "terrain files: info, png", RunMap);
