// The data set built from the repository's data folder, read back through
// the engine's own readers: every file the program opens is there and
// resolves its names, every level has its island, terrain and tank places,
// and a second build leaves every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "basics/data_stream.h"
#include "basics/file_stream.h"
#include "basics/memory_stream.h"
#include "basics/text.h"
#include "data_build.h"
#include "program_icon.h"
#include "source_files.h"
#include "engine/app/config.h"
#include "engine/audio/sound_list_file.h"
#include "engine/fx/fx_explosion.h"
#include "engine/fx/particle_system.h"
#include "engine/gui/editor.h"
#include "engine/gui/gui.h"
#include "engine/gui/messages_list.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/table.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "engine/gui/zooming_message.h"
#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_word.h"
#include "engine/pixels/pixel_image.h"
#include "engine/pixels/png_file.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/material.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/item.h"
#include "engine/world/world.h"
#include "game/app/game_settings.h"
#include "game/explosion.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/levels/campaigns.h"
#include "game/levels/player.h"
#include "game/pointer.h"
#include "game/pointer_mesh.h"
#include "game/rc_tree.h"
#include "game/shell_trace.h"
#include "game/tank.h"
#include "platform/fake/fake_window_system.h"

namespace fs = std::filesystem;

namespace {

// Reads a whole file into memory. A file that cannot be opened leaves the stream failed and gives
// an empty vector, which the readers below then reject.
std::vector<uint8_t> Bytes(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The data set is built once for the whole suite into a temporary folder. Each test then gets a
// fresh world loaded from that folder, so a test that loads scenes or adds weapons leaves nothing
// behind for the next one.
class DataSet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder is named by the process id so that two runs of the test binary at once keep
    // apart. It is cleared first so the build starts from nothing, and First.Written then counts
    // every file, which SecondBuildChangesNothing compares against.
    Out = new fs::path(fs::temp_directory_path() / ("databuild_set_" + std::to_string(::getpid())));
    fs::remove_all(*Out);
    // A failure here is kept for every test to report: a suite whose set-up throws
    // would otherwise show its tests as skipped, not failed.
    try {
      // First keeps the report of this build (levels, campaigns, files written) so tests can check
      // what they read back against what the build counted.
      First = RunDataBuild({DATA_FOLDER, *Out, {}});
    } catch (const std::exception& error) {
      // A null BuildFailure means the build succeeded; SetUp turns a non-null one into a failure
      // of every test.
      BuildFailure = new std::string(error.what());
    }
  }
  // Runs once after the last test. BuildFailure is reset to null so nothing points at the freed
  // string.
  static void TearDownTestSuite() {
    fs::remove_all(*Out);
    delete Out;
    delete BuildFailure;
    BuildFailure = nullptr;
  }

  // A world with the game's classes on the built database and material list.
  void SetUp() override {
    // GoogleTest evaluates the streamed message only when the assertion fails, so BuildFailure is
    // dereferenced only when it is set.
    ASSERT_EQ(BuildFailure, nullptr) << "the data set does not build: " << *BuildFailure;
    // The database stream is a member rather than a local so it lasts for the whole test, next to
    // the world built on it.
    Stream = std::make_unique<TMemoryDStream>(Bytes(*Out / "rcssaver.rdb"));
    World = std::make_unique<TGameWorld>(Stream.get());
    // The renderer works on the world's resource list and takes the fake window system as its
    // clock. It is attached to the world before Initialize and before the materials load; the
    // tests later look materials up through Renderer->FindMaterial.
    Renderer = std::make_unique<TDX8Renderer>(World->Resources.get(), nullptr, nullptr, Clock);
    World->Renderer = Renderer.get();
    World->Initialize();
    TMemoryDStream materials(Bytes(*Out / "rcssaver.vml"));
    // LoadMaterials reports success as 0; the material list comes from the .vml file of the same
    // build.
    ASSERT_EQ(World->LoadMaterials(materials), 0);
  }
  // The world is destroyed first; left alone, members would go in reverse order of declaration,
  // renderer before world.
  void TearDown() override { World.reset(); }

  // Loads a built scene into the current world and fails if any item was skipped while reading. An
  // ASSERT inside this helper returns only from the helper, so the calling test goes on after a
  // failed load.
  void LoadScene(const fs::path& File) {
    TMemoryDStream scene(Bytes(File));
    ASSERT_EQ(World->LoadScene(scene), 0) << File;
    EXPECT_EQ(World->SkippedItems, 0) << File;
  }

  // Out, First and BuildFailure are shared by every test of the suite; the rest belongs to a
  // single test.
  static fs::path* Out;
  static TBuildReport First;
  static std::string* BuildFailure;
  TFakeWindowSystem Clock;
  std::unique_ptr<TMemoryDStream> Stream;
  // Built as a TGameWorld but held as TWorld; tests that need game methods cast it back with
  // static_cast.
  std::unique_ptr<TWorld> World;
  std::unique_ptr<TDX8Renderer> Renderer;
};

fs::path* DataSet::Out = nullptr;
TBuildReport DataSet::First;
std::string* DataSet::BuildFailure = nullptr;

// The resource database holds more than 40 resources. Each named material has a texture in its
// first stage (an index other than -1), and every sound in the sound list points at a resource the
// database can find.
TEST_F(DataSet, MaterialsAndSoundsResolveTheirResources) {
  EXPECT_GT(World->Resources->Count(), 40);
  for (const char* textured : {"Sky", "Island", "Water", "TankSkin", "Smoke", "Fireball", "GuiPanel", "HudFont"}) {
    const TMaterial* material = Renderer->FindMaterial(textured);
    ASSERT_NE(material, nullptr) << textured;
    EXPECT_NE(material->Stages[0].Texture, -1) << textured;
  }

  std::vector<TSoundRecord> sounds;
  TMemoryDStream list(Bytes(*Out / "rcssaver.vsl"));
  ASSERT_EQ(ReadSoundList(list, sounds), 0);
  std::set<std::string> names;
  for (const TSoundRecord& sound : sounds) {
    names.insert(sound.Name);
    // FindByName gives a negative value for a missing resource, so a sound naming a resource that
    // was not built fails here.
    EXPECT_GE(World->Resources->FindByName(sound.ResourceName), 0) << sound.Name;
  }
  for (const char* required : {"TankHit", "Tank explosion", "BombFall", "ShopBuy"}) EXPECT_TRUE(names.contains(required));
}

TEST_F(DataSet, StartSceneHoldsTheGameGroups) {
  LoadScene(*Out / "rcssaver.vsd");
  for (const char* group : {"Explosions", "Traces", "Shells"}) EXPECT_NE(World->FindItem(group, false), nullptr) << group;
  // The aiming arrow, processed but hidden until a human player's turn.
  const auto* pointer = dynamic_cast<const TPointer*>(World->FindItem("Pointer", false));
  ASSERT_NE(pointer, nullptr);
  // Masking both flags and comparing with Processed alone requires Processed set and Visible
  // clear.
  EXPECT_EQ(pointer->Flags & (item_flag::Visible | item_flag::Processed), item_flag::Processed);
  ASSERT_NE(pointer->Mesh(), nullptr);
  // Its shape is made for the HUD's scale (Power x 15 along, x 10 across): from a
  // weak shot to the strongest one, a slender arrow half a tank to ten tanks long.
  const TPointerGeometry& shape = pointer->Mesh()->Geometry();
  // tip is the arrow's full length in model units: the shaft, the smooth stretch and the three
  // parts of the head laid end to end.
  const float tip = shape.MainLength + shape.SmoothStride + shape.ArrowAttack + shape.ArrowStride + shape.ArrowLength;
  for (const float power : {200.0f, 800.0f, 1700.0f}) {
    // Both length and thickness grow linearly with power, so the slenderness check reduces to 100
    // x max radius <= 15 x tip for every power. For example, a tip of 0.1 gives 300 at power 200
    // and 2550 at power 1700, both inside 260 to 5200.
    const float length = tip * power * 15, thickness = 2 * std::max(shape.Radius, shape.BigRadius) * power * 10;
    EXPECT_GE(length, 260) << power;
    EXPECT_LE(length, 5200) << power;
    EXPECT_LE(thickness * 5, length) << power;
  }
  // Negative Y means gravity pulls shells down.
  EXPECT_LT(World->Gravity.Y, 0);
  ASSERT_FALSE(World->Lights.empty());
  EXPECT_EQ(World->Lights[0].Kind, lkDirectional);
}

// Every explosion an ammunition names is under the Explosions group with its four parts, and every
// sound an ammunition or explosion names is in the sound list. Every ammunition carries a shell
// trace and every tank a damage smoke.
TEST_F(DataSet, EveryExplosionTrailAndSoundTheGameNamesIsThere) {
  LoadScene(*Out / "rcssaver.vsd");
  const TItem* explosions = World->FindItem("Explosions", false);
  ASSERT_NE(explosions, nullptr);
  std::vector<TSoundRecord> sounds;
  TMemoryDStream list(Bytes(*Out / "rcssaver.vsl"));
  ASSERT_EQ(ReadSoundList(list, sounds), 0);
  std::set<std::string> soundNames;
  for (const TSoundRecord& sound : sounds) soundNames.insert(sound.Name);

  // Every effect has its four parts; the bigger the blast, the bigger the effect.
  std::set<std::string> needed = {"ExpFlash", "BigExp"};
  // Visits the loaded items and gathers the explosion names from ammunitions; the callback returns
  // false for every item.
  World->ForEachItem([&](TItem& item) {
    if (const auto* ammo = dynamic_cast<const TACAmmo*>(&item)) {
      needed.insert(ammo->ExplosionName);
      if (!ammo->SoundName.empty()) EXPECT_TRUE(soundNames.contains(ammo->SoundName)) << ammo->SoundName;
      EXPECT_NE(dynamic_cast<const TShellTrace*>(ammo->FindChild("ShellTrace", false)), nullptr) << ammo->Name;
    }
    if (const auto* tank = dynamic_cast<const TTank*>(&item))
      EXPECT_NE(dynamic_cast<const TParticleSystem*>(tank->FindChild("Damage smoke", false)), nullptr);
    return false;
  });
  for (const std::string& name : needed) {
    const auto* effect = dynamic_cast<const TFXExplosion*>(explosions->FindChild(name, true));
    ASSERT_NE(effect, nullptr) << name;
    // Core, Smoke, Shockwave and Flare must all be set for every effect.
    EXPECT_TRUE(effect->Core && effect->Smoke && effect->Shockwave && effect->Flare) << name;
    // Only the game's TExplosion carries a sound name, and an empty one is allowed.
    if (const auto* explosion = dynamic_cast<const TExplosion*>(effect); explosion && !explosion->SoundName.empty())
      EXPECT_TRUE(soundNames.contains(explosion->SoundName)) << name;
  }
  const auto size = [&](std::string_view name) {
    return static_cast<const TFXExplosion*>(explosions->FindChild(name, true))->ExplosionSize;
  };
  EXPECT_LT(size("LightExp"), size("SmallExp"));
  EXPECT_LT(size("MediumExp"), size("BigExp"));
  // BigExp throws debris, which is itself an ammunition child named Debris.
  EXPECT_NE(dynamic_cast<const TACAmmo*>(explosions->FindChild("BigExp", true)->FindChild("Debris", false)), nullptr);
}

// The frame rate label exists, is hidden, uses the "Text S" material, and is scaled to the pixel
// size of its font's texture sheet.
TEST_F(DataSet, StartSceneHoldsTheGUIWithAHiddenFrameRateLabel) {
  LoadScene(*Out / "rcssaver.vsd");
  auto* gui = dynamic_cast<TGUI*>(World->FindItem("GUI", false));
  ASSERT_NE(gui, nullptr);
  auto* label = dynamic_cast<TLabel*>(gui->FindChild("FpsLabel", true));
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->Flags & item_flag::Visible);
  EXPECT_FALSE(label->Text.empty());
  ASSERT_FALSE(label->RenderPasses.empty());
  // Compares material pointers, so the pass must use the very material the renderer registered
  // under that name.
  EXPECT_EQ(label->RenderPasses[0].Material, Renderer->FindMaterial("Text S"));
  // Drawn 1:1: the scales are the font texture's size.
  auto* font = dynamic_cast<TFontResource*>(World->Resources->GetResource(label->UVMap));
  ASSERT_NE(font, nullptr);
  auto* sheet = dynamic_cast<TImageResource*>(World->Resources->GetResource(font->TextureIndex));
  ASSERT_NE(sheet, nullptr);
  EXPECT_FLOAT_EQ(label->XScale, float(sheet->Width));
  EXPECT_FLOAT_EQ(label->YScale, float(sheet->Height));
  EXPECT_FALSE(label->CharMap.empty());
  EXPECT_GT(label->Width, 0);
}

// Every screen the GUI application opens is there, hidden, and every setting of
// the game has a widget of its name that can hold its value.
TEST_F(DataSet, StartSceneGUIHasEveryScreenAndAWidgetForEverySetting) {
  LoadScene(*Out / "rcssaver.vsd");
  auto* gui = dynamic_cast<TGUI*>(World->FindItem("GUI", false));
  ASSERT_NE(gui, nullptr);
  for (const char* screen : {"MainMenu", "Options", "GameOptions", "PlayerOptions", "VideoOptions", "AudioOptions",
                             "HighScores", "Info", "Help", "HelpPanel"}) {
    const TItem* item = gui->FindChild(screen, true);
    ASSERT_NE(item, nullptr) << screen;
    EXPECT_FALSE(item->Flags & item_flag::Visible) << screen;
  }
  for (const char* page : {"HelpPage1", "HelpPage2", "HelpPage3", "HelpPage4"})
    EXPECT_NE(gui->FindChild(page, true), nullptr) << page;
  for (const char* button : {"MenuResume", "MenuNewGame", "MenuOptions", "MenuHighScores", "MenuInfo", "MenuHelp",
                             "MenuQuit", "MenuGameOptions", "MenuPlayerOptions", "MenuVideoOptions",
                             "MenuAudioOptions", "MenuBut", "NewGame", "Return", "PlayerOptionsOK",
                             "PlayerOptionsReset", "VideoOptionsOK", "VideoOptionsReset", "AudioOptionsOK",
                             "HighScoresOK", "InfoOK", "HelpOKBut", "HelpPage1But", "HelpPage4But", "QuickHelp",
                             "QuickHelpOK"}) {
    auto* item = dynamic_cast<TGUIItem*>(gui->FindChild(button, true));
    ASSERT_NE(item, nullptr) << button;
    // OnClick must hold a handler; a button without one would do nothing when pressed.
    EXPECT_TRUE(item->OnClick) << button;
  }
  TConfig settings;
  TEngineSettings engine;
  TGameSettings game;
  // Fills settings with every option the GUI application registers; engine and game are the
  // structures those options are bound to.
  RegisterGameApplicationSettings(settings, engine, game);
  for (const TOption& option : settings.Options()) {
    if (option.Name == "FirstStart") continue;  // the program's own mark, not the user's
    TItem* widget = gui->FindChild(option.Name, true);
    ASSERT_NE(widget, nullptr) << option.Name;
    // A setting with choices needs a switch label whose variants line up with the choices, so a
    // setting with three choices needs three variants. A setting without choices may use any
    // widget.
    if (auto* choices = dynamic_cast<TSwitchLabel*>(widget)) {
      // A variant for each choice, so that the widget's index is the setting's.
      EXPECT_EQ(choices->VariantCount, int32_t(option.Choices.size())) << option.Name;
    } else {
      EXPECT_TRUE(option.Choices.empty()) << option.Name << " needs a switch label";
    }
  }
}

// The HUD's items are there, those shown only now and then hidden, and every
// ammunition of the three weapons has an icon of its own and its name.
TEST_F(DataSet, StartSceneGUIHasTheHudWithAnIconAndANameForEveryAmmunition) {
  LoadScene(*Out / "rcssaver.vsd");
  auto* gui = dynamic_cast<TGUI*>(World->FindItem("GUI", false));
  ASSERT_NE(gui, nullptr);
  for (const char* label : {"PlayerLabel", "ScoreLabel", "WeaponLabel", "ShellsLabel", "AngleLabel", "WindLabel"})
    EXPECT_NE(dynamic_cast<TLabel*>(gui->FindChild(label, true)), nullptr) << label;
  for (const char* slider : {"PowerSlider", "HPSlider"})
    EXPECT_NE(dynamic_cast<TSlider*>(gui->FindChild(slider, true)), nullptr) << slider;
  EXPECT_NE(dynamic_cast<TMessagesList*>(gui->FindChild("GameMessages", true)), nullptr);
  EXPECT_NE(dynamic_cast<TZoomingMessage*>(gui->FindChild("Hints", true)), nullptr);
  // HPSlider appears both here and among the sliders above: it has to exist, be a slider and start
  // hidden.
  for (const char* hidden : {"HPSlider", "GameMessages", "Hints", "Flash", "LeftWind", "RightWind", "AimButtons"}) {
    const TItem* item = gui->FindChild(hidden, true);
    ASSERT_NE(item, nullptr) << hidden;
    EXPECT_FALSE(item->Flags & item_flag::Visible) << hidden;
  }
  for (const char* button : {"CameraLeftBut", "CameraRightBut", "CameraUpBut", "CameraDownBut", "CameraCenterBut",
                             "PowerUpBut", "PowerDownBut", "AngleIncBut", "AngleDecBut", "WeaponPrevBut",
                             "WeaponNextBut", "FireBut", "WeaponIcon"}) {
    auto* item = dynamic_cast<TGUIItem*>(gui->FindChild(button, true));
    ASSERT_NE(item, nullptr) << button;
    EXPECT_TRUE(item->OnClick) << button;
  }

  auto* names = dynamic_cast<TLabel*>(gui->FindChild("WeaponNames", true));
  ASSERT_NE(names, nullptr);
  TStringArray weaponNames;
  // The label's text lists the ammunition names separated by backslash-ampersand; SplitString
  // turns it into one entry per ammunition.
  SplitString(names->Text, "\\&", weaponNames, true);
  // The icon count comes from the source textures.json, not the built data. If no texture is named
  // WeaponIcons, icons stays 0 and the checks at the end fail.
  const TJsonValue textures = ReadJsonSource(fs::path(DATA_FOLDER) / "textures.json");
  size_t icons = 0;
  for (const TJsonValue& texture : textures.Find("textures")->Elements())
    if (texture.Find("name")->String() == "WeaponIcons") icons = texture.Find("icons")->Elements().size();
  auto& game = static_cast<TGameWorld&>(*World);
  // Adding the three weapon templates is what makes their ammunition reachable through
  // GetAmmoByIndex; a negative result means a template was not found.
  for (const char* weapon : {"Standard gun", "Energy gun", "Rocket launcher"}) ASSERT_GE(game.AddWeaponTemplate(weapon), 0);
  int32_t weaponIndex = 0, ammoIndex = 0, count = 0;
  // Walks the ammunition of all added weapons by running index until GetAmmoByIndex returns null,
  // so count ends as the total number of ammunitions.
  for (; const TACAmmo* ammo = game.GetAmmoByIndex(count, weaponIndex, ammoIndex); ++count) {
    // An ammunition's icon frame must equal its running index: the third ammunition overall uses
    // frame 2.
    EXPECT_EQ(ammo->UVFrame, count) << ammo->Name << ": an icon of its own";
    ASSERT_LT(size_t(count), weaponNames.size());
    EXPECT_EQ(weaponNames[size_t(count)], ammo->Name);
  }
  // The icon sheet needs a frame for every ammunition found, and at least 19 in all.
  EXPECT_GE(icons, size_t(count));
  EXPECT_GE(icons, 19u);
}

// The game's own screens: each hidden and found by its name; the shop with an
// item, an icon and a description for every ammunition in the weapons' order;
// result tables whose number columns sort as numbers; the game options' player
// slots found once only, so that a setting and its widget are one item.
TEST_F(DataSet, StartSceneGUIHasTheGameScreensWithTheItemsTheGameFills) {
  LoadScene(*Out / "rcssaver.vsd");
  auto* gui = dynamic_cast<TGUI*>(World->FindItem("GUI", false));
  ASSERT_NE(gui, nullptr);
  for (const char* screen : {"Shop", "LevelResults", "GameResults", "OnlineResults", "CreateCampaign",
                             "NetGameOptions", "NetGamePrepare", "VersionError", "Credits", "GameOptions"}) {
    const TItem* item = gui->FindChild(screen, true);
    ASSERT_NE(item, nullptr) << screen;
    EXPECT_FALSE(item->Flags & item_flag::Visible) << screen;
  }
  for (const char* label : {"ShopMoney", "ShopCurrentPlayer", "ShopItemPrice", "ShopCount", "CampTotalLevelsValue",
                            "MaxPlayersValue", "MapDesc"})
    EXPECT_NE(dynamic_cast<TLabel*>(gui->FindChild(label, true)), nullptr) << label;
  for (const char* list : {"CampList", "AMapsList", "CMapsList", "HostList", "NGPPlayerList", "NGPStatusList"})
    EXPECT_NE(dynamic_cast<TList*>(gui->FindChild(list, true)), nullptr) << list;
  for (const char* list : {"CampList", "AMapsList"})
    EXPECT_TRUE(static_cast<TList*>(gui->FindChild(list, true))->OnChange) << list;
  EXPECT_TRUE(dynamic_cast<TSlider*>(gui->FindChild("ShopCountSlider", true))->OnChange);
  const auto* campaignName = dynamic_cast<TEditor*>(gui->FindChild("CampaignName", true));
  ASSERT_NE(campaignName, nullptr);
  EXPECT_EQ(campaignName->MaxLength, 31);
  for (const char* version : {"InfoVersion", "CreditsVersion"}) {
    const auto* label = dynamic_cast<TLabel*>(gui->FindChild(version, true));
    ASSERT_NE(label, nullptr) << version;
    EXPECT_NE(label->Text.find("%%"), std::string::npos) << version << ": the game fills in its version";
  }
  // PlayerSettingName gives the widget name of a slot's setting, the same name the settings look
  // up.
  for (int slot = 1; slot <= kPlayerSlots; ++slot) {
    const auto* name = dynamic_cast<TEditor*>(gui->FindChild(PlayerSettingName(slot, "Name"), true));
    ASSERT_NE(name, nullptr) << slot;
    // An editor's MaxLength must equal the longest name the player file can hold, or a typed name
    // could not be stored whole.
    EXPECT_EQ(size_t(name->MaxLength), kPlayerNameLength) << "a typed name is as long as a read one";
  }
  for (const char* frame : {"SellingPanel", "ShopHintFrame", "ShopDescFrame", "ShopBuyFrame"})
    EXPECT_NE(dynamic_cast<TGUIItem*>(gui->FindChild(frame, true)), nullptr) << frame;
  for (const char* button : {"StartGameBut", "NewCampaignBut", "DelCampaignBut", "NextLevelBut", "ReplayBut",
                             "AgainBut", "CampaignAddBut", "CampaignDeleteBut", "CampaignDoneBut", "LRPlayers",
                             "LRTitleKills", "LRTitleScore", "GRPlayers", "GRTitleKills", "GRTitleScore",
                             "ShopCountIncBut", "ShopCountDecBut", "ShopMaxBut", "ShopBuyBut", "ShopOKBut",
                             "VErrorQuit", "HomeLink", "JoinBut"}) {
    auto* item = dynamic_cast<TGUIItem*>(gui->FindChild(button, true));
    ASSERT_NE(item, nullptr) << button;
    EXPECT_TRUE(item->OnClick) << button;
  }

  // Each results table has three columns and sorts its score column as integers.
  for (const char* name : {"LevelResultsTable", "GameResultsTable", "OnlineResultsTable"}) {
    auto* table = dynamic_cast<TTable*>(gui->FindChild(name, true));
    ASSERT_NE(table, nullptr) << name;
    ASSERT_EQ(table->ColumnCount, 3) << name;
    // The score column sorts 900 below 1450, not above it as text would.
    table->SetText("A\\&B^/0\\&1^/900\\&1450");
    table->Sort(2, false);
    EXPECT_EQ(table->Column(0)->Item(0), "B") << name;
    EXPECT_EQ(table->Column(1)->SortAs, sort_as::Integer) << name;
  }

  // Each slot's widgets once in the whole GUI, on the game options screen.
  const TItem* options = gui->FindChild("GameOptions", true);
  // Slots 1 to 8 give single-digit names Player01 to Player08.
  for (int32_t slot = 1; slot <= 8; ++slot) {
    const std::string prefix = "Player0" + std::to_string(slot);
    for (const char* suffix : {"Name", "AI", "Status"}) {
      TItems found;
      // FindChildren counts every item of that name in the whole GUI. Exactly one means a setting
      // found by name can only reach the widget on the game options screen.
      EXPECT_EQ(gui->FindChildren(prefix + suffix, found), 1) << prefix + suffix;
      EXPECT_NE(options->FindChild(prefix + suffix, true), nullptr) << prefix + suffix;
    }
    EXPECT_NE(dynamic_cast<TEditor*>(options->FindChild(prefix + "Name", true)), nullptr);
    const auto* status = dynamic_cast<TSwitchLabel*>(options->FindChild(prefix + "Status", true));
    ASSERT_NE(status, nullptr);
    EXPECT_GE(status->VariantCount, 1);
  }

  auto& game = static_cast<TGameWorld&>(*World);
  for (const char* weapon : {"Standard gun", "Energy gun", "Rocket launcher"}) ASSERT_GE(game.AddWeaponTemplate(weapon), 0);
  const auto* descriptions = dynamic_cast<TSwitchLabel*>(gui->FindChild("ShopItemDesc", true));
  ASSERT_NE(descriptions, nullptr);
  int32_t weaponIndex = 0, ammoIndex = 0, count = 0;
  for (; const TACAmmo* ammo = game.GetAmmoByIndex(count, weaponIndex, ammoIndex); ++count) {
    char name[24];
    // %02d pads to two digits, so the eighth ammunition (count 7) looks for ShopItem07.
    std::snprintf(name, sizeof name, "ShopItem%02d", count);
    const auto* item = dynamic_cast<TGUIItem*>(gui->FindChild(name, true));
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->OnClick && item->OnMouseIn && item->OnMouseOut) << name;
    const auto* icon = dynamic_cast<TPanel*>(item->FindChild("IconPanel", true));
    ASSERT_NE(icon, nullptr) << name;
    // The icon panel's last frame must lie beyond the ammunition's frame, so the shop can show
    // every icon the HUD shows.
    EXPECT_GT(icon->LastFrame, ammo->UVFrame) << name << ": the icon sheet has the ammunition's frame";
    for (const char* label : {"Price", "Count"}) EXPECT_NE(dynamic_cast<TLabel*>(item->FindChild(label, true)), nullptr);
    // The description of an ammunition opens with its name.
    ASSERT_LT(count, descriptions->VariantCount);
    // The description for a given count must contain the ammunition's name between > and ^.
    EXPECT_NE(descriptions->Variants[size_t(count)].find(">" + ammo->Name + "^"), std::string::npos)
        << descriptions->Variants[size_t(count)];
  }
  // 19 ammunitions over the three weapons, and exactly one description each.
  EXPECT_EQ(count, 19);
  EXPECT_EQ(descriptions->VariantCount, count);
}

// Every built level is read back and its scene and terrain loaded. Every campaign is checked to
// name only levels that exist and to hold enough players.
TEST_F(DataSet, LevelsHaveIslandTerrainAndTankPlaces) {
  TLevels levels;
  ASSERT_TRUE(ReadLevels(levels, (*Out / "levels").string()));
  ASSERT_GE(levels.size(), 12u);
  // The number of level files read must match the number the first build reported.
  EXPECT_EQ(int32_t(levels.size()), First.Levels);
  for (const TLevel& level : levels) {
    SCOPED_TRACE(level.Id);
    // FindLevel must return this level's own position; two levels with the same id would point the
    // later one at the first and fail.
    EXPECT_EQ(FindLevel(levels, level.Id), &level - levels.data());
    LoadScene(level.SceneFile);
    TItem* island = World->FindItem("Island", false);
    ASSERT_NE(island, nullptr);
    // The class name is compared as the engine spells it.
    EXPECT_STREQ(island->GetClass().Name, "TIslandLandcape");
    TItem* places = World->FindItem("TankPlaces", false);
    ASSERT_NE(places, nullptr);
    // Each level offers one tank place per player it allows, between 4 and 8.
    EXPECT_EQ(int32_t(places->Children.size()), level.MaxPlayers);
    EXPECT_GE(level.MaxPlayers, 4);
    EXPECT_LE(level.MaxPlayers, 8);
    // Trees that a blast can reach and set burning, with fire and smoke that wait for it.
    if (const TItem* trees = World->FindItem("Trees", false)) {
      for (const auto& item : trees->Children) {
        const auto* tree = dynamic_cast<const TRCTree*>(item.get());
        ASSERT_NE(tree, nullptr);
        EXPECT_GT(tree->CollisionBody.VolumeCount, 0);
        EXPECT_GT(tree->BurningTime, 0);
        int32_t fires = 0;
        for (const auto& child : tree->Children)
          if (dynamic_cast<const TParticleSystem*>(child.get())) {
            ++fires;
            // Both particle systems start neither visible nor processed.
            EXPECT_EQ(child->Flags & (item_flag::Visible | item_flag::Processed), 0);
          }
        EXPECT_EQ(fires, 2);
      }
    }

    // The map's width after loading must be 512.
    THCNMap map(512, 32, 256);
    ASSERT_TRUE(map.LoadFromFile(level.TerrainFile));
    ASSERT_EQ(map.Width, 512);
    for (const auto& place : places->Children) {
      const TVector3 p = place->GetPosition();
      EXPECT_EQ(p.Z, 0);
      EXPECT_GT(map.GetHeight(p.X, p.Z), 2 * 64) << p.X;  // dry land, off the beach
      // A tank place may not sit below the ground height at its X.
      EXPECT_GE(p.Y, float(map.GetHeight(p.X, p.Z)));
    }
  }

  TCampaigns campaigns;
  // ReadCampaigns reports success as 0, and the count must match the build report.
  ASSERT_EQ(ReadCampaigns(campaigns, (*Out / kCampaignFile).string()), 0);
  EXPECT_EQ(int32_t(campaigns.size()), First.Campaigns);
  for (const TCampaign& campaign : campaigns) {
    EXPECT_GE(CampaignPlayers(levels, campaign), 4) << campaign.CampaignName;
    // FindLevel gives a negative index for an unknown id, so a campaign naming a missing map
    // fails.
    for (const std::string& map : campaign.Maps) EXPECT_GE(FindLevel(levels, map), 0) << map;
  }
}

// Pixels are 32-bit values with alpha in the top byte, so shifting right by 24 gives the alpha.
TEST_F(DataSet, ProgramIconAtEveryMenuSizeIsRoundOnTransparency) {
  for (const int32_t size : kProgramIconSizes) {
    const std::string side = std::to_string(size);
    TPixelImage icon;
    ASSERT_EQ(ReadPngFile((*Out / "icons/hicolor" / (side + "x" + side) / "apps/rcssaver.png").string(), icon),
              kStatusOk) << side;
    ASSERT_EQ(icon.Width, size);
    ASSERT_EQ(icon.Height, size);
    EXPECT_EQ(icon.Pixels.front() >> 24, 0u) << side << ": a corner is transparent";
    // The middle pixel sits at row size/2, column size/2: for a 48-pixel icon that is index 24 x
    // 48 + 24 = 1176.
    EXPECT_EQ(icon.Pixels[size_t(size / 2) * size_t(size) + size_t(size / 2)] >> 24, 0xFFu) << side << ": the middle is opaque";
  }
}

// Building again into the same folder must write and remove nothing and find every file of the
// first build unchanged. This shows that the output depends only on the sources.
TEST_F(DataSet, SecondBuildChangesNothing) {
  const TBuildReport again = RunDataBuild({DATA_FOLDER, *Out, {}});
  EXPECT_EQ(again.Written, 0);
  EXPECT_EQ(again.Removed, 0);
  EXPECT_EQ(again.Unchanged, First.Written);
}
