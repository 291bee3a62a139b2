// TMaterial: a named surface (lighting colours, specular power, fill mode and
// texture stages) kept in the renderer's registry, and its stored record
// "MT00".."MT02" (plus the untagged form of old files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "math/color.h"

class TDStream;
class TRenderer;

// One texture stage; values follow the renderer's enumerations.
struct TMaterialStage {
  int32_t Texture = 0;      // resource index of the image; -1 for none
  int32_t TextureSlot = 0;  // the renderer's texture slot; -1 while not loaded
  int32_t ColorOp = 0;
  int32_t ColorArg1 = 0;
  int32_t ColorArg2 = 0;
  int32_t AlphaOp = 0;
  int32_t AlphaArg1 = 0;
  int32_t AlphaArg2 = 0;
  int32_t AddressMode = 0;  // for U and V
  int32_t ResultArg = 0;
  int32_t MagFilter = 0;
  int32_t MinFilter = 0;
  int32_t MipFilter = 0;
  int32_t TexCoordIndex = 0;  // set in the low byte, generation in the high byte
};

// No texture, modulate x2 of diffuse and texture: with colours of 0.5 an
// untextured lit surface comes out at full brightness.
inline constexpr TMaterialStage kDefaultMaterialStage{-1, -1, 4, 0, 2, 0, 0, 2, 0, 0, 2, 2, 2, 0};

class TMaterial {
 public:
  static constexpr int32_t kMaxNameLength = 31;

  // Keeps at most 31 characters of name; one default stage.
  TMaterial(std::string_view name, TRenderer* renderer);

  // Grows the stage list to index + 1 when needed (stages between are zeroed).
  void SetStage(int32_t index, const TMaterialStage& stage);
  int32_t StageCount() const { return int32_t(Stages.size()); }

  // Writes an "MT02" record: 0, or -3 at the first failed write.
  int SaveToStream(TDStream& stream) const;
  // Reads any form of the record: 0, or -2 for a short or damaged record (the
  // material keeps what was read so far). Stage textures are looked up by name
  // in the renderer's resource database; slots become -1.
  int LoadFromStream(TDStream& stream);

  std::string Name;  // registry key, compared exactly
  TColorValue Ambient{0.5f, 0.5f, 0.5f, 0};
  TColorValue Diffuse{0.5f, 0.5f, 0.5f, 0};
  TColorValue Specular{0.5f, 0.5f, 0.5f, 0};
  float Power = 0;
  int32_t FillMode = 0;  // 0: the renderer's fill mode; never stored
  std::vector<TMaterialStage> Stages;
  TRenderer* Renderer;
};
