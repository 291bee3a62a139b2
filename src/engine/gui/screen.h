// TScreen, the 2D drawing surface of a GUI: the frame's drawing calls collect
// as a display list of primitives, which Render turns into pooled carrier
// items, each carrying one 2D mesh to the mesh managers. Drawn after
// everything else (Order 2000).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/font_2d.h"
#include "engine/gui/plane_meshes.h"
#include "engine/world/item.h"
#include "math/uv_array.h"

class TResourceManager;

namespace plane_kind {
enum : int32_t { LineStart = 1, LinePoint = 2, Quad = 3, Text = 5, SelectFont = 6, ColoredText = 7, Count = 8 };
}

struct TPlanePrimitive {
  int32_t Kind = 0;
  float X = 0, Y = 0;  // screen pixels, the origin added
  float U = 0, V = 0;
  uint32_t Color = 0;
  std::string Data;    // the text (kinds 5, 7)
  int32_t Font = -1;   // kind 6
  TRenderPasses Passes;
};

struct TScreenOrigin {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TScreen : public TItem {
 public:
  static const TItemClass Class;
  static constexpr int32_t kScreenOrder = 2000;
  static constexpr int32_t kMaxOrigins = 32;

  TScreen(std::string_view Name, TWorld* World, TItem* Parent);
  ~TScreen() override;
  const TItemClass& GetClass() const override { return Class; }

  // The index of the font of these resources and scales, made (and made
  // current) when new; -1 when the resources are not a font and a character map.
  virtual int32_t GetFont(TResourceManager* Manager, int32_t FontResource, int32_t CharMapResource, float XScale,
                          float YScale);
  virtual void AddPrimitive(int32_t Kind, std::string_view Text, int32_t Font, float X, float Y, float U, float V);
  // The next free carrier item of the kind, made when the pool is used up.
  virtual TItem* GetPooledItem(int32_t Kind);
  // Pushes a rectangle moved by the current origin; false, and nothing
  // pushed, when all entries are in use (the caller then skips what it would
  // draw there and does not pop).
  virtual bool PushOrigin(float Left, float Top, float Right, float Bottom);
  virtual void PopOrigin();
  virtual void SetColor(uint32_t Color);
  virtual void SetUV(const TUVRect& Rect);
  virtual void MoveTo(float X, float Y);
  virtual void LineTo(float X, float Y);
  virtual void Line(float X1, float Y1, float X2, float Y2);
  virtual void DrawRect(float Left, float Top, float Right, float Bottom);
  virtual void SetFont(int32_t Index);
  // Text drawn in the current font; nothing without one or for an empty text.
  virtual void DrawText(std::string_view Text, float X, float Y);
  virtual void DrawColoredText(std::string_view Text, float X, float Y);
  // Empties the display list and the origin stack.
  virtual void BeginFrame();
  // Frees the carrier items (a new scene's managers take the new ones).
  virtual void ClearPools();
  // Hands the display list to the mesh managers through the carrier items.
  void Render() override;

  int32_t PrimitiveCount() const { return PrimitiveCount_; }
  const TPlanePrimitive& Primitive(int32_t I) const { return Primitives_[size_t(I)]; }
  int32_t PoolUsed(int32_t Kind) const { return Pools_[size_t(Kind)].Used; }
  int32_t PoolSize(int32_t Kind) const { return int32_t(Pools_[size_t(Kind)].Items.size()); }
  TItem* PooledItem(int32_t Kind, int32_t I) const { return Pools_[size_t(Kind)].Items[size_t(I)].get(); }
  const TScreenOrigin& CurrentOrigin() const { return Origins_[size_t(std::max(0, Depth_))]; }
  int32_t OriginDepth() const { return Depth_; }

  uint32_t Color = 0xFFFFFFFF;
  TUVRect UV{0, 0, 1, 1};
  std::vector<std::unique_ptr<T2DFont>> Fonts;
  int32_t CurrentFont = -1;

 private:
  struct TPool {
    std::vector<std::unique_ptr<TItem>> Items;
    int32_t Used = 0;
  };
  bool DrawsText() const;

  std::vector<TPlanePrimitive> Primitives_;  // the first PrimitiveCount_ are this frame's
  int32_t PrimitiveCount_ = 0;
  std::array<TScreenOrigin, kMaxOrigins> Origins_{};
  int32_t Depth_ = -1;
  std::array<TPool, plane_kind::Count> Pools_;
  std::vector<TPlanePoint> LinePoints_;  // the open polyline's, reused
};
