// The program's icon, painted in units of a 64-unit square whatever its size.
#include "program_icon.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/pixels/png_file.h"
#include "output_folder.h"
#include "texture_canvas.h"

namespace {

using TDistance = std::function<float(float, float)>;

const TRgba kSkyTop{0.30f, 0.56f, 0.90f, 1}, kSkyLow{0.80f, 0.89f, 0.98f, 1};
const TRgba kSea{0.09f, 0.30f, 0.58f, 1}, kSand{0.86f, 0.78f, 0.52f, 1}, kGrass{0.28f, 0.58f, 0.22f, 1};
const TRgba kTrack{0.16f, 0.16f, 0.15f, 1}, kHull{0.34f, 0.40f, 0.20f, 1}, kShell{0.98f, 0.62f, 0.16f, 1};
const TRgba kFrame{0.06f, 0.16f, 0.32f, 1};

constexpr float kCentre = 32, kRadius = 30, kFrameWidth = 1.5f, kWaterLine = 44;

// Distance to an ellipse, close enough near its edge for a soft outline.
float EllipseDistance(float X, float Y, float CX, float CY, float RX, float RY) {
  const float dx = (X - CX) / RX, dy = (Y - CY) / RY;
  return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(RX, RY);
}

class TUnitPainter {
 public:
  explicit TUnitPainter(TCanvas& Canvas) : Canvas_(Canvas), Scale_(float(Canvas.Width) / 64) {}

  // Fills the shape given in units, cut to the round frame.
  void Shape(const TDistance& D, const TRgba& Color) {
    Canvas_.Paint([&](float x, float y) {
      const float u = x / Scale_, v = y / Scale_;
      return std::max(D(u, v), CircleDistance(u, v, kCentre, kCentre, kRadius)) * Scale_;
    }, Color);
  }

 private:
  TCanvas& Canvas_;
  float Scale_;
};

}  // namespace

TPixelImage ProgramIcon(int32_t Size) {
  TCanvas canvas(Size, Size);
  TUnitPainter p(canvas);
  // The frame, then the sky fading towards the horizon and the sea below it.
  p.Shape([](float, float) { return -1.0f; }, kFrame);
  const auto inside = [](float u, float v) { return CircleDistance(u, v, kCentre, kCentre, kRadius - kFrameWidth); };
  for (int band = 0; band < 16; ++band) {
    const float top = kCentre - kRadius + float(band) * (kWaterLine - 2) / 16;
    const float bottom = top + (kWaterLine - 2) / 16 + 0.5f;
    p.Shape([&](float u, float v) {
      return std::max({top - v, v - bottom, inside(u, v)});
    }, Lerp(kSkyTop, kSkyLow, float(band) / 15));
  }
  p.Shape([&](float u, float v) {
    return std::max(kWaterLine - 2 - v, inside(u, v));
  }, kSea);
  // The island: a sand rim under a grass hill, cut at the water line.
  p.Shape([](float u, float v) { return std::max(EllipseDistance(u, v, 30, 46, 24, 14), v - kWaterLine); }, kSand);
  p.Shape([](float u, float v) { return std::max(EllipseDistance(u, v, 30, 46, 20, 12), v - kWaterLine + 1); }, kGrass);
  // The tank on the hill top with its barrel raised, and a shell in flight.
  p.Shape([](float u, float v) { return BoxDistance(u, v, 30, 35.5f, 9, 2.2f, 2); }, kTrack);
  p.Shape([](float u, float v) { return SegmentDistance(u, v, 31, 29.5f, 42, 22, 1.4f); }, kHull);
  p.Shape([](float u, float v) { return BoxDistance(u, v, 30, 32, 7.5f, 2.4f, 1); }, kHull);
  p.Shape([](float u, float v) { return CircleDistance(u, v, 30, 29.5f, 4); }, kHull);
  p.Shape([](float u, float v) { return CircleDistance(u, v, 49, 15, 2.6f); }, kShell);
  return canvas.ToImage();
}

void StoreProgramIcons(const std::string& Name, TOutputFolder& Out) {
  for (const int32_t size : kProgramIconSizes) {
    const TPixelImage icon = ProgramIcon(size);
    const std::string side = std::to_string(size);
    Out.Store("icons/hicolor/" + side + "x" + side + "/apps/" + Name + ".png",
              [&](TDStream& Stream) { return WritePng(Stream, icon, true); });
  }
}
