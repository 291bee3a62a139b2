// TMap, the base of the height map: grid geometry (powers of two, indexed by
// shifts and masks, centred on the world origin), the lighting parameters in
// integer form and the per-row relighting state.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "math/faces.h"
#include "math/vector.h"

struct TLight;

// Inclusive cell rectangle: X from Left to Right, Z from Top to Bottom.
struct TMapRect {
  int32_t Left, Top, Right, Bottom;
};

// One grid cell's lighting data; its height lives in the map words.
struct TMapCell {
  // ShadowHeight (units of 64) in bits 0-7; the unlit base colour, map-word
  // bits 0-23, in bits 8-31.
  uint32_t ShadowAndBase = 0;
  uint8_t DentDepth = 0;
  int8_t NormalZ = 0, NormalY = 0, NormalX = 0;  // unit normal x 127

  uint32_t ShadowHeight() const { return ShadowAndBase & 0xFF; }
  uint32_t BaseColor() const { return ShadowAndBase >> 8; }
  void SetShadowHeight(uint32_t Height) { ShadowAndBase = (ShadowAndBase & ~0xFFu) | (Height & 0xFF); }
  void SetBaseColor(uint32_t Color) { ShadowAndBase = (ShadowAndBase & 0xFF) | (Color & 0xFFFFFF) << 8; }
};

// A light in the integer form the software lighting uses (ConvertLight).
struct TMapLight {
  int16_t Blue = 0, Green = 0, Red = 0;  // diffuse x 255
  int16_t One = 1;
  uint8_t Kind = 0;
  uint8_t Enabled = 0;
  uint16_t Radius = 0;  // point lights: brightest channel x CellSize / 4
  uint32_t RadiusSquared = 0;
  int32_t Zero = 0;
  int32_t Reference[3] = {};  // non-directional lights: where the light was last applied
  int32_t Position[3] = {};   // non-directional lights
  TWordFace Direction = {};   // directional lights: unit direction x 127 (A = X, B = Y, C = Z)
};

struct TMapRowState {
  int16_t StartColumn = -1;  // -1: clean; else the column the next shadow sweep starts from
  uint8_t Pending = 0;       // passes still owed to the row
};

class TMap {
 public:
  virtual ~TMap() = default;
  TMap(const TMap&) = delete;
  TMap& operator=(const TMap&) = delete;

  // Sizes the grid (each dimension and CellSize a power of two); also resizes a
  // live map, clearing its cells.
  virtual void Create(int32_t Width, int32_t Depth, int32_t CellSize);
  // Reads a terrain file; false leaves the map as it was.
  virtual bool LoadFromFile(const std::string& FileName) = 0;
  // Writes heights and base colours atomically; false when the file cannot be written.
  virtual bool SaveToFile(const std::string& FileName) const = 0;
  // Marks the rows of Rect (clamped to the grid) for one relighting pass.
  virtual void InvalidateLighting(const TMapRect& Rect) = 0;
  // Stores the ambient colour (engine order); when the first light is
  // directional it becomes the sun and the whole grid is marked for relighting.
  virtual void SetLight(uint32_t Ambient, std::span<const TLight> Lights);
  // Visible colour, components widened to 8 bits: B 0-7, G 8-15, R 16-23,
  // fourth 24-31. Indices must lie in the grid.
  virtual uint32_t GetCellColor(int32_t XI, int32_t ZI) const = 0;
  // Height byte x 64; indices are clamped into the grid.
  virtual int32_t GetCellHeight(int32_t XI, int32_t ZI) const = 0;
  // Interpolated colour at a world point (packed as GetCellColor); 0x808080 outside.
  virtual uint32_t GetColor(float X, float Z) const = 0;
  // Interpolated height at a world point, a multiple of 64; 0 outside.
  virtual int32_t GetHeight(float X, float Z) const = 0;
  // Normal of a cell from its wrapped neighbours, x 127 (A = X, B = Y, C = Z).
  virtual TWordFace CalcCellNormal(int32_t XI, int32_t ZI) const = 0;
  // Interpolated, unnormalised normal at a world point; (0, 1, 0) outside.
  virtual TVector3 GetNormal(float X, float Z) const = 0;
  // Recomputes the normals of Rect grown by one cell (wrapping), then
  // InvalidateLighting(Rect).
  virtual void UpdateNormals(const TMapRect& Rect) = 0;
  // One shadow sweep along a row; returns the cells written.
  virtual int32_t RelightRow(int32_t Row, int32_t Pass) = 0;
  // As InvalidateLighting, with a given number of passes.
  virtual void InvalidateLightingPasses(const TMapRect& Rect, int32_t Passes) = 0;
  // Sweeps dirty rows, nearest row 0 first, until RelightBudget cells are written.
  virtual void Relight() = 0;
  // Sweeps every row whole at once.
  virtual void RelightAll() = 0;
  virtual void ConvertLight(const TLight& Light, TMapLight& MapLight) const;
  // Brightens the visible colours around a point light; Light's Reference
  // becomes its Position.
  virtual void ApplyDynamicLight(TLight& Light) = 0;
  // Restores the visible colours that the light's last application could have changed.
  virtual void RestoreDynamicArea(const TMapLight& MapLight) = 0;
  // Base colour components, each 0-252.
  virtual void GetCellBaseColor(int32_t XI, int32_t ZI, int32_t& A, int32_t& R, int32_t& G,
                                int32_t& B) const = 0;
  // Stores components (each 0-255, divided by 4) as the base colour; the shadow height stays.
  virtual void SetCellBaseColor(int32_t XI, int32_t ZI, int32_t A, int32_t R, int32_t G, int32_t B) = 0;

  // Lowest height that counts as ground (the island mesh sets 1: height 0 is water).
  int32_t FloorHeight = 0;
  // Objects lower than -Thickness are not tested against the ground.
  float Thickness = 1000;
  std::vector<TMapCell> Cells;
  int32_t Width = 0, Depth = 0;
  int32_t WidthShift = 0;
  int32_t CellSize = 0;
  int32_t CellShift = 0;
  int32_t HeightShift = 6;
  float HalfWidth = 0, HalfDepth = 0;
  uint32_t Ambient = 0;  // engine order: R in bits 0-7
  TMapLight SunLight;
  std::vector<TMapRowState> RowStates;
  int32_t RelightWork = 0;  // cells written by the last Relight
  int32_t RelightBudget = 0;
  // Samples west of the grid are taken from column 0 instead of failing.
  bool EdgeClamp = false;

 protected:
  TMap() = default;
};

// Whether Size is a power of two from 1 to Limit.
constexpr bool IsGridSize(int64_t Size, int64_t Limit) {
  return Size >= 1 && Size <= Limit && (Size & (Size - 1)) == 0;
}
