// THCNMap lighting: dirty rows, the budgeted shadow sweep along rows in
// integer arithmetic, and the point lights brightening the visible colours.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/heightmap/hcn_map.h"
#include "engine/heightmap/map_arithmetic.h"
#include "engine/heightmap/map_word.h"
#include "math/light.h"

namespace {

// The shadow line is kept in sixty-fourths of a height step and capped at the top height.
constexpr int32_t kMaxShadowLine = 255 * 64;
// Point lights work in map-local units with a fixed cell of this size.
constexpr int32_t kDynamicLightCell = 256;

// One lit 6-bit channel: the base colour under ambient plus the light's share.
uint32_t LitChannel(uint32_t Base6, uint32_t Ambient8, int64_t Light) {
  // Returns Base6 × (Ambient8 × 64 + Light) >> 13, clamped to 0..63. With ambient 128 and no
  // light, a base of 63 stays 63. Higher ambient or sunlight brightens up to 63.
  return uint32_t(std::clamp<int64_t>((int64_t(Base6) * (int64_t(Ambient8) * 64 + Light)) >> 13, 0, 63));
}

}  // namespace

void THCNMap::InvalidateLighting(const TMapRect& Rect) { InvalidateLightingPasses(Rect, 1); }

void THCNMap::InvalidateLightingPasses(const TMapRect& Rect, int32_t Passes) {
  const int32_t left = std::clamp(Rect.Left, 0, Width - 1), right = std::clamp(Rect.Right, 0, Width - 1);
  const int32_t top = std::clamp(Rect.Top, 0, Depth - 1), bottom = std::clamp(Rect.Bottom, 0, Depth - 1);
  // Rows are swept in the sun's direction, from the east edge when Direction.A is negative. The
  // start column is the most upstream dirty column, so every cell downstream of a change is
  // redone. Pending is overwritten, not added to.
  const bool towardsWest = SunLight.Direction.A < 0;
  for (int32_t row = top; row <= bottom; ++row) {
    TMapRowState& state = RowStates[size_t(row)];
    if (towardsWest) {
      if (state.StartColumn == -1 || state.StartColumn < right) state.StartColumn = int16_t(right);
    } else {
      if (state.StartColumn == -1 || state.StartColumn > left) state.StartColumn = int16_t(left);
    }
    state.Pending = uint8_t(std::clamp(Passes, 0, 255));
  }
}

// Every pass composes colours as the first does (the engine only ever owes one).
int32_t THCNMap::RelightRow(int32_t Row, int32_t /*Pass*/) {
  const int32_t dx = SunLight.Direction.A, dy = SunLight.Direction.B, dz = SunLight.Direction.C;
  // The row is swept in the sun's direction, starting at StartColumn and running to the end of the
  // row.
  const int32_t step = dx >= 0 ? 1 : -1;
  const int32_t start = RowStates[size_t(Row)].StartColumn;
  const int32_t last = step > 0 ? Width - 1 : 0;
  // Rows marked -1 or out of range give no work.
  if (start < 0 || start >= Width || start == last) return 0;
  // The change of the shadow line per column. A direction with dy -128 and dx 128 gives -256,
  // which is 4 height steps down per column. With no horizontal component the line falls below any
  // ground at once.
  const int32_t slope = dx != 0 ? dy * 256 / std::abs(dx) : -kMaxShadowLine;
  const uint32_t ambientR = Ambient & 0xFF, ambientG = Ambient >> 8 & 0xFF, ambientB = Ambient >> 16 & 0xFF;
  const int32_t rowStart = Row << WidthShift;
  // Continues from the shadow height stored at the start cell, so a partial sweep picks up the
  // shadow cast from further upstream.
  int32_t shadowLine = int32_t(Cells[size_t(rowStart + start)].ShadowHeight()) * 64;
  for (int32_t column = start;; column += step) {
    const size_t index = size_t(rowStart + column);
    TMapCell& cell = Cells[index];
    const uint32_t height = map_word::Height(MapWords[index]);
    shadowLine += slope;
    const int32_t ground = int32_t(height + cell.DentDepth) * 64;
    const int64_t lambda = std::max(0, -(dx * cell.NormalX + dy * cell.NormalY + dz * cell.NormalZ));
    int64_t light;
    // Ground above the line is in sun, and the line rises to it. Dents reduce the light, and a
    // dent of 16 or more gets none.
    if (shadowLine < ground) {
      light = lambda * 32 * std::max(0, 16 - cell.DentDepth) / 16;
      shadowLine = ground;
    } else {
      light = lambda;
      // In shadow, an undented cell's light falls with the depth below the line. At 256 units, or
      // 4 steps, the factor is 16 of 32, and it reaches 0 at 8 steps. A dented cell keeps the bare
      // lambda.
      if (cell.DentDepth == 0) light *= 32 - std::min(32, (shadowLine - ground) / 16);
    }
    // Stored in whole height steps for later sweeps to start from.
    cell.SetShadowHeight(uint32_t(std::min(kMaxShadowLine, shadowLine) / 64));
    const uint32_t base = cell.BaseColor();
    // Keeps the height and the base colour's fourth component and lights each channel.
    LitMap[index] = map_word::Make(height, map_word::Fourth(base),
                                   LitChannel(map_word::Red(base), ambientR, (light * SunLight.Red) >> 15),
                                   LitChannel(map_word::Green(base), ambientG, (light * SunLight.Green) >> 15),
                                   LitChannel(map_word::Blue(base), ambientB, (light * SunLight.Blue) >> 15));
    if (column == last) break;
  }
  const int32_t first = std::min(start, last), count = std::abs(last - start) + 1;
  // The visible words change only after the whole span is composed. This copy also replaces any
  // point-light brightening in that span.
  std::copy_n(LitMap.begin() + rowStart + first, count, MapWords.begin() + rowStart + first);
  // The work reported is the number of cells relit.
  return count;
}

void THCNMap::Relight() {
  RelightWork = 0;
  // Rows are visited from 0 every time, so the top rows are served first. A row whose Pending
  // count has run out is unmarked on the next visit. The loop stops once the work reaches
  // RelightBudget, leaving the other rows for later calls.
  for (TMapRowState& state : RowStates) {
    if (state.StartColumn == -1) continue;
    if (state.Pending > 0) {
      RelightWork += RelightRow(int32_t(&state - RowStates.data()), state.Pending);
      --state.Pending;
    } else {
      state.StartColumn = -1;
    }
    if (RelightWork >= RelightBudget) break;
  }
}

void THCNMap::RelightAll() {
  RelightWork = 0;
  for (int32_t row = 0; row < Depth; ++row) {
    TMapRowState& state = RowStates[size_t(row)];
    // Every row is swept in full from the sun's upstream edge, with no budget applied, and then
    // its state is reset.
    state.StartColumn = int16_t(SunLight.Direction.A < 0 ? Width - 1 : 0);
    RelightWork += RelightRow(row, 1);
    state = TMapRowState{};
  }
}

TMapRect THCNMap::DynamicLightArea(const int32_t (&Center)[3], int32_t Radius) const {
  // Divides by the fixed light cell size and clamps to -1..2^20 to keep the value in range, then
  // clips to the map. A light away from the map can give an empty area, and the loops then do
  // nothing.
  auto cell = [](int64_t V) { return int32_t(std::clamp<int64_t>(V / kDynamicLightCell, -1, 1 << 20)); };
  return {std::max(0, cell(int64_t(Center[0]) - Radius)), std::max(0, cell(int64_t(Center[2]) - Radius)),
          std::min(Width - 1, cell(int64_t(Center[0]) + Radius)),
          std::min(Depth - 1, cell(int64_t(Center[2]) + Radius))};
}

void THCNMap::ApplyDynamicLight(TLight& Light) {
  TMapLight light;
  ConvertLight(Light, light);
  // Only point lights brighten the map.
  if (light.Kind != lkPoint) return;
  const int64_t radius = light.Radius;
  const TMapRect area = DynamicLightArea(light.Position, light.Radius);
  for (int32_t row = area.Top; row <= area.Bottom; ++row) {
    for (int32_t column = area.Left; column <= area.Right; ++column) {
      const size_t index = size_t(Index(column, row));
      const TMapCell& cell = Cells[index];
      uint32_t& word = MapWords[index];
      const int64_t deltaX = int64_t(light.Position[0]) - kDynamicLightCell * column;
      const int64_t deltaY = int64_t(light.Position[1]) - int64_t(map_word::Height(word));
      const int64_t deltaZ = int64_t(light.Position[2]) - kDynamicLightCell * row;
      // Cells too far above or below the light are skipped before the full distance is computed.
      if (std::abs(deltaY) > radius) continue;
      const int64_t facing = deltaX * cell.NormalX + deltaY * cell.NormalY + deltaZ * cell.NormalZ;
      // Cells facing away from the light get nothing.
      if (facing <= 0) continue;
      const int64_t distanceSquared = deltaX * deltaX + deltaY * deltaY + deltaZ * deltaZ;
      if (distanceSquared >= int64_t(light.RadiusSquared)) continue;
      // The gain is the falloff (1 - d²/r²) times the facing over the distance. A light straight
      // above a flat cell, with normal Y 127, at half the radius gives 0.75 × 127 ≈ 95. A channel
      // of 128 then adds 95, up to kComponentMax.
      const int64_t gain = TruncInt((1 - double(distanceSquared) / light.RadiusSquared) * double(facing) /
                                        std::sqrt(double(distanceSquared)) +
                                    0.5);
      auto brighten = [&](uint32_t Channel, int16_t LightChannel) {
        return uint32_t(std::clamp<int64_t>(Channel + gain * LightChannel / 128, 0, map_word::kComponentMax));
      };
      word = map_word::Make(map_word::Height(word), map_word::Fourth(word),
                            brighten(map_word::Red(word), light.Red), brighten(map_word::Green(word), light.Green),
                            brighten(map_word::Blue(word), light.Blue));
    }
  }
  // Records where the light was applied, so RestoreDynamicArea clears that same area after the
  // light moves.
  Light.Reference = Light.Position;
}

void THCNMap::RestoreDynamicArea(const TMapLight& MapLight) {
  // Only kinds 1 to 7 are restored.
  if (MapLight.Kind < 1 || MapLight.Kind > 7) return;
  const TMapRect area = DynamicLightArea(MapLight.Reference, MapLight.Radius);
  for (int32_t row = area.Top; row <= area.Bottom; ++row) {
    // An empty area copies nothing.
    if (area.Left > area.Right) break;
    const size_t first = size_t(Index(area.Left, row));
    // Copies the lit words back over the visible ones, which removes the brightening.
    std::copy_n(LitMap.begin() + first, area.Right - area.Left + 1, MapWords.begin() + first);
  }
}
