// TUVGUIItem, a GUI item drawn with one frame of a UV map, and TGUICursor, the
// mouse cursor: a frame range, a hot spot and bounds the hot spot stays in.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/gui/gui_item.h"
#include "math/uv_array.h"

class TUVGUIItem : public TGUIItem {
 public:
  static const TItemClass Class;

  TUVGUIItem(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // Frame := N inside 0 .. LastFrame; otherwise unchanged.
  virtual void SetFrame(int32_t N);

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  // The rectangle of frame N, clamped to the map (the whole texture for an empty one).
  const TUVRect& FrameRect(int32_t N) const;

  int32_t LastFrame = 0;
  int32_t NormalFrame = 0;
  int32_t Frame = 0;
  int32_t UVMap = -1;  // resource index
  TUVArray UVs;

 protected:
  // A frame number read from a file, clamped to the UV map.
  int32_t ClampFrame(int32_t N) const;
};

class TGUICursor : public TUVGUIItem {
 public:
  static const TItemClass Class;

  TGUICursor(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  virtual void SetFrameRange(int32_t Min, int32_t Max);
  virtual void SetBounds(float NewMinX, float NewMinY, float NewMaxX, float NewMaxY);
  // Clamped to MinFrame .. MaxFrame; NormalFrame follows.
  void SetFrame(int32_t N) override;
  // The hot spot kept inside the bounds.
  void SetLeftTop(float NewLeft, float NewTop) override;
  bool UpdateMouse(float X, float Y) override;
  void Draw(TScreen& Screen) override;

  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

  int32_t MinFrame = 0, MaxFrame = 0;
  float HotX = 0, HotY = 0;
  float MinX = -1, MinY = -1, MaxX = -1, MaxY = -1;  // -1: no bound
};
