// TBillboard, a textured, coloured rectangle that always faces the screen,
// optionally animated through the UV frames of a frame table; its mesh
// TBillboardMesh projects the billboard's position every time it is drawn.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/fx/fx_mesh.h"
#include "engine/world/item.h"
#include "math/uv_array.h"
#include "math/vector.h"

class TResource;

namespace billboard_property {
inline constexpr std::string_view Color = "Billboard color";
inline constexpr std::string_view AnimationDelay = "Animation delay";
inline constexpr std::string_view Width = "Width";
inline constexpr std::string_view Height = "Height";
inline constexpr std::string_view UVMapping = "UV Mapping";
inline constexpr std::string_view CycleAnimation = "Cycle animation";
}  // namespace billboard_property

class TBillboardMesh : public TFXMesh {
 public:
  TBillboardMesh();

  // Shows frame I: 0 .. FrameCount; others are refused.
  virtual void SetFrame(int32_t I);

  int32_t GetVertexCount() override { return 4; }
  // The rectangle around the projected position; nothing behind the near
  // plane or past the last frame.
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  int32_t FrameCount = 0;  // index of the last UV frame
  TVector3 Position{};     // in the world
  TUVArray UVFrames;
  int32_t CurrentFrame = 0;
};

class TBillboard : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  ~TBillboard() override;
  const TItemClass& GetClass() const override { return Class; }

  // The mesh; drawn after the scene, before the particles.
  void CreateDefaults() override;
  // One TBillboardMesh named "Billboard mesh", white.
  void CreateMeshes() override;
  // The mesh follows the item; the animation steps by its delay.
  bool Process() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  // Width and height in thousandths of a world unit.
  virtual void SetSize(int32_t W, int32_t H);
  virtual void SetColor(uint32_t C);

  // The frame table of a resource: a frame table or a font (an array of UV
  // rectangles); as many frames as both the header and the payload hold.
  // False, and no frames, for anything else.
  static bool ReadUVFrames(TResource* Resource, TUVArray& Frames);

  TBillboardMesh* Mesh() const;

  int32_t DelayLeft = 1;       // ticks to the next frame; -1 once the animation stopped
  int32_t AnimationDelay = 1;  // a frame shows this many ticks plus one
  int32_t UVMapping = -1;      // resource index
  int32_t LightIndex = -1;     // a world light the billboard owns, if any
  int32_t Width = 0, Height = 0;  // thousandths
  int32_t FrameCount = 0;
  bool CycleAnimation = false;
  uint32_t BillboardColor = 0xFFFFFFFF;
  TVector3 LastPosition{};
};
