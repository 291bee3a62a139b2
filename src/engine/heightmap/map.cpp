// TMap: grid geometry, the sun and ambient colour, and lights in integer form.
#include "engine/heightmap/map.h"

#include <algorithm>
#include <bit>

#include "basics/assertion.h"
#include "engine/heightmap/map_arithmetic.h"
#include "math/light.h"

namespace {

// Upper bound for each grid side and for the cell size, checked by Create: 1 << 15 is 32768.
constexpr int32_t kMaxGridSize = 1 << 15;

// For a power of two, the count of trailing zero bits is its exponent, e.g. 256 gives 8. Create
// asserts that every argument is a power of two before this is used.
int32_t Log2(int32_t PowerOfTwo) { return std::countr_zero(uint32_t(PowerOfTwo)); }

// Scales a 0..1 diffuse channel to 0..255, adding 0.5 before truncating: 0.5 gives 127.5 + 0.5 =
// 128 and 1.0 gives 255.5, truncated to 255. Results outside the int16 range clamp, and NaN gives
// 0 through TruncInt.
int16_t ColorChannel(float Diffuse) {
  return int16_t(std::clamp(TruncInt(double(Diffuse) * 255 + 0.5), -32768, 32767));
}

}  // namespace

// Width 256 with CellSize 64 gives WidthShift 8, CellShift 6 and HalfWidth 8192, so the grid spans
// -8192..8192 around the origin. Every cell and row state is reset, which leaves each row clean
// with StartColumn -1. HeightShift, FloorHeight and Thickness also return to their defaults.
void TMap::Create(int32_t NewWidth, int32_t NewDepth, int32_t NewCellSize) {
  RC_ASSERT(IsGridSize(NewWidth, kMaxGridSize) && IsGridSize(NewDepth, kMaxGridSize) &&
                IsGridSize(NewCellSize, kMaxGridSize),
            "TMap.Create: sizes must be powers of two");
  Width = NewWidth;
  Depth = NewDepth;
  CellSize = NewCellSize;
  WidthShift = Log2(Width);
  CellShift = Log2(CellSize);
  HalfWidth = float(Width) * float(CellSize) / 2;
  HalfDepth = float(Depth) * float(CellSize) / 2;
  Cells.assign(size_t(Width) * size_t(Depth), TMapCell{});
  RowStates.assign(size_t(Depth), TMapRowState{});
  // Relight writes sixteen rows' worth of cells per call; a width of 256 gives 4096.
  RelightBudget = 16 * Width;
  HeightShift = 6;
  FloorHeight = 0;
  Thickness = 1000;
}

// Ambient is stored even when there is no sun. Only the first light is examined, and if it is not
// directional then SunLight and the row states keep their old values.
void TMap::SetLight(uint32_t NewAmbient, std::span<const TLight> Lights) {
  Ambient = NewAmbient;
  if (Lights.empty() || Lights[0].Kind != lkDirectional) return;
  ConvertLight(Lights[0], SunLight);
  InvalidateLighting({0, 0, Width - 1, Depth - 1});
}

// Resetting MapLight first means fields this kind does not set keep their defaults, such as One =
// 1 and Zero = 0.
void TMap::ConvertLight(const TLight& Light, TMapLight& MapLight) const {
  MapLight = TMapLight{};
  MapLight.Blue = ColorChannel(Light.Diffuse.B);
  MapLight.Green = ColorChannel(Light.Diffuse.G);
  MapLight.Red = ColorChannel(Light.Diffuse.R);
  MapLight.Kind = uint8_t(Light.Kind);
  MapLight.Enabled = uint8_t(Light.Enabled);
  if (Light.Kind == lkDirectional) {
    // For the sun, Radius is the light's Range, rounded and held in 0..65535.
    MapLight.Radius = uint16_t(std::clamp(TruncInt(double(Light.Range) + 0.5), 0, 0xFFFF));
    // Only the direction matters, and the integer sweep expects components of
    // at most 127 in size, so the vector is made unit length first.
    const TVector3 unit = VectorSetLength(Light.Direction, 1);
    // Each unit component is scaled by 127 and gets 0.5 added before truncation; 0.6 gives 76.2 +
    // 0.5, which is 76.
    MapLight.Direction = {int16_t(TruncInt(double(unit.X) * 127 + 0.5)),
                          int16_t(TruncInt(double(unit.Y) * 127 + 0.5)),
                          int16_t(TruncInt(double(unit.Z) * 127 + 0.5))};
  } else {
    // The radius grows with the brightest channel. A channel of 255 with CellSize 64 gives 255 *
    // 64 / 4 = 4080. The product is taken in 64 bits before it is clamped to 16.
    const int32_t brightest = std::max({MapLight.Red, MapLight.Green, MapLight.Blue});
    MapLight.Radius = uint16_t(std::clamp(int64_t(brightest) * CellSize / 4, int64_t{0}, int64_t{0xFFFF}));
    const float reference[3] = {Light.Reference.X, Light.Reference.Y, Light.Reference.Z};
    const float position[3] = {Light.Position.X, Light.Position.Y, Light.Position.Z};
    for (int i = 0; i < 3; ++i) {
      // Positions become whole world units by adding 0.5 and truncating.
      MapLight.Reference[i] = TruncInt(double(reference[i]) + 0.5);
      MapLight.Position[i] = TruncInt(double(position[i]) + 0.5);
    }
  }
  // Even the largest radius, 65535, squared fits in 32 unsigned bits.
  MapLight.RadiusSquared = uint32_t(MapLight.Radius) * MapLight.Radius;
}
