// THCNMap, the height/colour/normal map the game stands on: cell heights and
// colours in map words, software lighting with row shadows, craters, point
// lights and the terrain file.
#pragma once

#include "engine/heightmap/map.h"

struct TTerrainImage;

class THCNMap : public TMap {
 public:
  THCNMap(int32_t Width, int32_t Depth, int32_t CellSize);

  void Create(int32_t Width, int32_t Depth, int32_t CellSize) override;
  bool LoadFromFile(const std::string& FileName) override;
  bool SaveToFile(const std::string& FileName) const override;
  void InvalidateLighting(const TMapRect& Rect) override;
  uint32_t GetCellColor(int32_t XI, int32_t ZI) const override;
  int32_t GetCellHeight(int32_t XI, int32_t ZI) const override;
  uint32_t GetColor(float X, float Z) const override;
  int32_t GetHeight(float X, float Z) const override;
  TWordFace CalcCellNormal(int32_t XI, int32_t ZI) const override;
  TVector3 GetNormal(float X, float Z) const override;
  void UpdateNormals(const TMapRect& Rect) override;
  int32_t RelightRow(int32_t Row, int32_t Pass) override;
  void InvalidateLightingPasses(const TMapRect& Rect, int32_t Passes) override;
  void Relight() override;
  void RelightAll() override;
  void ApplyDynamicLight(TLight& Light) override;
  void RestoreDynamicArea(const TMapLight& MapLight) override;
  void GetCellBaseColor(int32_t XI, int32_t ZI, int32_t& A, int32_t& R, int32_t& G,
                        int32_t& B) const override;
  void SetCellBaseColor(int32_t XI, int32_t ZI, int32_t A, int32_t R, int32_t G, int32_t B) override;
  // Crater(Radius, false, X, 0, Z, 2.0, 0.6).
  virtual void MakeCrater(float Radius, float X, float Z);
  // Lowers the cells whose corners lie within Radius of (X, Z) by up to
  // Radius / CellSize x DepthFactor height steps, darkens their base colour
  // towards the centre by up to Darkening, blackens cells dug to the bottom
  // with their neighbours, and marks the area for new normals and relighting.
  // Smooth evens out the heights of the area afterwards. Y is not used.
  virtual void Crater(float Radius, bool Smooth, float X, float Y, float Z, float DepthFactor,
                      float Darkening);

  // Takes over the dimensions, heights and base colours of a terrain image
  // (whose size must be a valid grid size); normals and lighting are left to the caller.
  void LoadFromImage(const TTerrainImage& Image);
  // Heights and base colours as a terrain image.
  TTerrainImage ToImage() const;

  // Working copy in which relighting and craters compose cells.
  std::vector<uint32_t> LitMap;
  // The visible map: what the samplers, the island mesh and the terrain file read.
  std::vector<uint32_t> MapWords;

 private:
  int32_t Index(int32_t XI, int32_t ZI) const { return XI + (ZI << WidthShift); }
  uint32_t CellHeightByte(int32_t XI, int32_t ZI) const { return MapWords[size_t(Index(XI, ZI))] >> 24; }
  // The cell of a world point and the offsets inside it; false outside the grid.
  struct TSample {
    int32_t CX, CZ, CX1, CZ1, FX, FZ;
  };
  bool Locate(float X, float Z, TSample& Sample, const char* AssertText) const;
  // The rectangle of map cells that a point light at Center can reach.
  TMapRect DynamicLightArea(const int32_t (&Center)[3], int32_t Radius) const;
};
