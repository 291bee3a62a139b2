// The build's stages in order: resources, materials, sounds, the start scene,
// the levels, the campaigns and the program's icons, each stored in the output folder.
#include "data_build.h"

#include "build_error.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"
#include "engine/render/dx8_renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/json_fields.h"
#include "engine/world/scene_json.h"
#include "engine/world/world.h"
#include "game/game_world.h"
#include "levels.h"
#include "fonts.h"
#include "materials.h"
#include "mesh_preview.h"
#include "sound_preview.h"
#include "sounds.h"
#include "meshes.h"
#include "output_folder.h"
#include "platform/fake/fake_window_system.h"
#include "program_icon.h"
#include "resource_set.h"
#include "showcase.h"
#include "source_files.h"
#include "start_scene.h"
#include "textures.h"

namespace {

// Every file stored below is named from this base name plus an extension (.rdb, .vml, .vsl, .vsd),
// and StoreProgramIcons receives it too.
constexpr char kBaseName[] = "rcssaver";

// A world with the game's item classes and a renderer without a device: all
// that the scene, material and resource writers need.
class TBuildWorld {
 public:
  // The world is created first and the renderer is built from the world's resources; only then is
  // the world pointed at that renderer.
  TBuildWorld()
      : World_(std::make_unique<TGameWorld>(nullptr)),
        Renderer_(std::make_unique<TDX8Renderer>(World_->Resources.get(), nullptr, nullptr, Clock_)) {
    World_->Renderer = Renderer_.get();
  }
  // Members are destroyed in reverse order, which would free Renderer_ before World_. The explicit
  // reset frees the world first.
  ~TBuildWorld() { World_.reset(); }  // its items refer to the renderer's materials

  TWorld& World() { return *World_; }
  TDX8Renderer& Renderer() { return *Renderer_; }
  TResourceManager& Resources() { return *World_->Resources; }

 private:
  // It is declared before the other members so that it exists when Renderer_ is constructed with
  // it.
  TFakeWindowSystem Clock_;  // a renderer without a device never reads it
  std::unique_ptr<TWorld> World_;
  std::unique_ptr<TDX8Renderer> Renderer_;
};

// One JSON source of the data folder, as an object.
class TSource {
 public:
  // Members initialise in declaration order, so Value_ is parsed before Object_ is built from it.
  // Object_ is named by the file name, which starts the paths in error messages.
  TSource(const std::filesystem::path& File) : Value_(ReadJsonSource(File)), Object_(Value_, File.filename().string()) {}
  const TSourceObject& operator*() const { return Object_; }

 private:
  TJsonValue Value_;
  TSourceObject Object_;
};

// The picture over a grey checkerboard, so that its transparency shows.
TPixelImage OverCheckerboard(const TPixelImage& Image) {
  TPixelImage shown = Image;
  for (int32_t y = 0; y < Image.Height; ++y)
    for (int32_t x = 0; x < Image.Width; ++x) {
      uint32_t& p = shown.Pixels[size_t(y) * size_t(Image.Width) + size_t(x)];
      // The checkers are 8-pixel squares alternating 0x60 and 0x90, and a is the pixel's alpha
      // from its top byte.
      const uint32_t back = (x / 8 + y / 8) % 2 ? 0x60 : 0x90, a = p >> 24;
      uint32_t out = 0xFF000000;
      // Each channel is blended over the grey and the result is forced opaque. For example,
      // c=0xFF, a=128 and back=0x90 give (255*128+144*127)/255 = 199.
      for (int shift = 0; shift < 24; shift += 8) out |= ((p >> shift & 0xFF) * a + back * (255 - a)) / 255 << shift;
      p = out;
    }
  return shown;
}

TPreviewSink PreviewSink(const TBuildOptions& Options, const std::string& Group) {
  // With no preview folder the sink is null; the mesh and sound stages below test for this and
  // pass null on.
  if (Options.PreviewFolder.empty()) return nullptr;
  const std::filesystem::path folder = Options.PreviewFolder / Group;
  std::filesystem::create_directories(folder);
  return [folder](const std::string& Name, const TPixelImage& Image) {
    // The folder is captured by value, so the sink stays usable after this function returns. A
    // failed write throws.
    if (WritePngFile((folder / (Name + ".png")).string(), OverCheckerboard(Image), false) != 0)
      throw EBuildError((folder / Name).string() + ".png: cannot write");
  };
}

}  // namespace

TBuildReport RunDataBuild(const TBuildOptions& Options) {
  // Only EJsonField is caught, and it is rethrown as EBuildError with the same message.
  // EBuildError thrown by a stage passes through unchanged.
  try {
    const std::filesystem::path& data = Options.DataFolder;
    TOutputFolder out(Options.OutputFolder);
    TBuildWorld build;
    TWorld& world = build.World();
    TResourceSet resources(build.Resources());

    // The TSource temporary lives until the end of the full statement, so the object handed to the
    // builder stays valid for the whole call.
    BuildTextures(*TSource(data / "textures.json"), resources, PreviewSink(Options, "textures"));
    const TPreviewSink meshPreview = PreviewSink(Options, "meshes");
    // The image sink is wrapped into a mesh sink that renders a 256-pixel preview; a null sink
    // stays null.
    BuildMeshes(*TSource(data / "meshes.json"), resources,
                meshPreview ? TMeshPreviewSink([&](const std::string& Name, const TMeshBuilder& Mesh) {
                  meshPreview(Name, MeshPreview(Mesh, 256));
                })
                            : nullptr);

    BuildFonts(*TSource(data / "fonts.json"), resources, PreviewSink(Options, "fonts"));
    const TPreviewSink soundPicture = PreviewSink(Options, "sounds");
    const std::vector<TSoundRecord> sounds = BuildSounds(
        *TSource(data / "sounds.json"), resources,
        soundPicture ? TSoundPreviewSink([&](const std::string& Name, std::span<const int16_t> Samples, int32_t Rate) {
          soundPicture(Name, SoundPicture(Samples, Rate));
          // The samples are also written as a .wav file beside the picture, in the same sounds
          // preview folder.
          WriteWaveFile((Options.PreviewFolder / "sounds" / (Name + ".wav")).string(), Samples, Rate);
        })
                     : nullptr);

    BuildMaterials(*TSource(data / "materials.json"), build.Renderer());

    TBuildReport report;
    // The resource count is taken once every stage that adds resources has run, before the set is
    // saved.
    report.Resources = build.Resources().Count();
    out.Store(std::string(kBaseName) + ".rdb", [&](TDStream& stream) { return build.Resources().SaveTo(stream); });
    out.Store(std::string(kBaseName) + ".vml", [&](TDStream& stream) { return world.SaveMaterials(stream); });
    out.Store(std::string(kBaseName) + ".vsl", [&](TDStream& stream) { return WriteSoundList(stream, sounds); });

    // The start scene's JSON is kept in a variable because BuildLevels receives it as well.
    const TJsonValue startScene = StartSceneJson(data / "scene.json", data / "templates");
    std::string error;
    // The scene is loaded into the same world whose materials were just saved. Its error text is
    // prefixed with the source name.
    if (!SceneFromJson(world, startScene, error)) throw EBuildError("scene.json: " + error);
    out.Store(std::string(kBaseName) + ".vsd", [&](TDStream& stream) { return world.SaveScene(stream); });

    const std::vector<TLevelDescription> levels = BuildLevels(data / "levels", *TSource(data / "level_styles.json"),
                                                              startScene, world, out, PreviewSink(Options, "levels"));
    report.Levels = int32_t(levels.size());
    // Campaigns are built from the level descriptions returned just above.
    report.Campaigns = BuildCampaigns(*TSource(data / "campaigns.json"), levels, out);
    BuildShowcase(data / "showcase", world, out);
    StoreProgramIcons(kBaseName, out);

    // The counts are read from out after every store, including the icons.
    report.Written = out.Written();
    report.Unchanged = out.Unchanged();
    report.Removed = out.Removed();
    return report;
  } catch (const EJsonField& error) {
    throw EBuildError(error.what());
  }
}
