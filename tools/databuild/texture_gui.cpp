// GUI pieces: panels, buttons, bars, knobs, the mouse cursor, the wind arrow
// and frames. Shapes are drawn at the texture's full size so that widgets
// can stretch them; the colours come from the entry.
#include <algorithm>
#include <cmath>

#include "source_files.h"
#include "texture_canvas.h"
#include "texture_generators.h"

namespace {

struct TBoxStyle {
  TRgba Top, Bottom, Border;
  float Corner, BorderWidth;
};

TBoxStyle StyleOf(const TTextureRequest& R, uint32_t Top, uint32_t Bottom, uint32_t Border, float Corner) {
  return {RgbaFromWord(R.Source.Color("top", Top)), RgbaFromWord(R.Source.Color("bottom", Bottom)),
          RgbaFromWord(R.Source.Color("border", Border)), R.Source.Number("corner", Corner),
          R.Source.Number("borderWidth", 2)};
}

// A rounded box with a vertical gradient and a border, filling the canvas rows
// Top .. Top + Height (all of them by default).
void DrawBox(TCanvas& Canvas, const TBoxStyle& Style, int32_t Top = 0, int32_t Height = 0) {
  if (Height <= 0) Height = Canvas.Height - Top;
  const float w = float(Canvas.Width), h = float(Height);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Canvas.Width; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float d = BoxDistance(px, py, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, Style.Corner);
      const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (inside <= 0) continue;
      const TRgba fill = Lerp(Style.Top, Style.Bottom, py / h);
      const float border = std::clamp(Style.BorderWidth + 0.5f + d, 0.0f, 1.0f);
      Canvas.Blend(x, Top + y, Lerp(fill, Style.Border, border), inside);
    }
}

}  // namespace

TPixelImage GuiPanel(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  DrawBox(canvas, StyleOf(R, 0xD0203048, 0xE0101828, 0xFF7890B0, 10));
  return canvas.ToImage();
}

// A raised button: a bright line along the top edge over the gradient.
TPixelImage GuiButton(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  const TBoxStyle style = StyleOf(R, 0xFF5878A8, 0xFF28405E, 0xFFA8C0E0, 8);
  DrawBox(canvas, style);
  const float w = float(R.Width);
  canvas.Paint([&](float x, float y) { return SegmentDistance(x, y, style.Corner, 4, w - style.Corner, 4, 0.8f); },
               TRgba{1, 1, 1, 0.35f});
  return canvas.ToImage();
}

// Button states in four rows of equal height, for three-piece framed buttons
// (a 3-column grid: left cap, middle, right cap): normal, hover, pressed and
// disabled.
TPixelImage GuiButtonStates(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  const int32_t row = R.Height / 4;
  const float corner = R.Source.Number("corner", 7);
  const TBoxStyle states[] = {
      StyleOf(R, 0xFF4A6A98, 0xFF223A58, 0xFF98B4DC, corner),
      {RgbaFromWord(0xFF6E94C8), RgbaFromWord(0xFF34567E), RgbaFromWord(0xFFE8F2FF), corner, 2},
      {RgbaFromWord(0xFF1C3050), RgbaFromWord(0xFF3A5A86), RgbaFromWord(0xFFB8D0F0), corner, 2},
      {RgbaFromWord(0xFF505860), RgbaFromWord(0xFF30363C), RgbaFromWord(0xFF788088), corner, 2}};
  for (int32_t i = 0; i < 4; ++i) {
    DrawBox(canvas, states[i], i * row, row);
    if (i == 2) continue;  // pressed: no highlight
    const float y = float(i * row) + 3.5f, w = float(R.Width);
    canvas.Paint([&](float x, float py) { return SegmentDistance(x, py, corner, y, w - corner, y, 0.7f); },
                 TRgba{1, 1, 1, 0.3f});
  }
  return canvas.ToImage();
}

// A capsule bar with a glossy white gradient, tinted by the widget's colour.
TPixelImage GuiBar(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  const float w = float(R.Width), h = float(R.Height);
  canvas.Fill([&](float x, float y) {
    const float d = BoxDistance(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, h / 2 - 0.5f);
    const float t = y / h;
    const float v = t < 0.45f ? 1.0f - 0.15f * t : 0.62f + 0.25f * (t - 0.45f);
    return TRgba{v, v, v, std::clamp(0.5f - d, 0.0f, 1.0f)};
  });
  return canvas.ToImage();
}

TPixelImage GuiKnob(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  const float w = float(R.Width), h = float(R.Height), radius = std::min(w, h) / 2 - 1;
  canvas.Fill([&](float x, float y) {
    const float d = CircleDistance(x, y, w / 2, h / 2, radius);
    const float light = std::clamp(1.0f - std::hypot(x - w * 0.38f, y - h * 0.35f) / (radius * 1.6f), 0.2f, 1.0f);
    const float rim = std::clamp(d + 2.5f, 0.0f, 1.0f);
    const float v = light * (1 - 0.5f * rim);
    return TRgba{v, v, v, std::clamp(0.5f - d, 0.0f, 1.0f)};
  });
  return canvas.ToImage();
}

// The mouse pointer: a white arrow with a dark outline and a soft shadow;
// its hot spot is the top-left corner.
TPixelImage GuiCursor(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  const float s = float(R.Width) / 32;
  std::vector<float> arrow{1, 1, 1, 22, 6.5f, 17, 10, 25, 13.5f, 23.5f, 10, 16, 17, 16};
  for (float& v : arrow) v *= s;
  std::vector<float> shadow = arrow;
  for (float& v : shadow) v += 1.5f * s;
  canvas.Paint([&](float x, float y) { return PolygonDistance(x, y, shadow); }, TRgba{0, 0, 0, 0.35f}, 1.5f * s);
  canvas.Paint([&](float x, float y) { return PolygonDistance(x, y, arrow) - 1.2f * s; }, TRgba{0.05f, 0.05f, 0.1f, 1});
  canvas.Paint([&](float x, float y) { return PolygonDistance(x, y, arrow); }, TRgba{1, 1, 1, 1});
  return canvas.ToImage();
}

// An arrow pointing right, or left with "left" (the two wind arrows).
TPixelImage GuiArrow(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  const float w = float(R.Width), h = float(R.Height);
  const std::vector<float> arrow{2, h * 0.35f, w * 0.6f, h * 0.35f, w * 0.6f, 2, w - 2, h / 2,
                                 w * 0.6f, h - 2, w * 0.6f, h * 0.65f, 2, h * 0.65f};
  const bool left = R.Source.Bool("left", false);
  auto distance = [&](float x, float y) { return PolygonDistance(left ? w - x : x, y, arrow); };
  canvas.Paint([&](float x, float y) { return distance(x, y); }, TRgba{0, 0, 0, 0.5f}, 1.5f);
  canvas.Paint([&](float x, float y) { return distance(x, y) + 1.2f; }, TRgba{1, 1, 1, 1});
  return canvas.ToImage();
}

// An empty frame: a border line with brighter corner pieces.
TPixelImage GuiFrame(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height);
  const TRgba line = RgbaFromWord(R.Source.Color("border", 0xFF8CA8D0)), corner = RgbaFromWord(R.Source.Color("corner", 0xFFFFFFFF));
  const float w = float(R.Width), h = float(R.Height), inset = 3, cornerLength = std::min(w, h) / 4;
  canvas.Paint([&](float x, float y) { return std::abs(BoxDistance(x, y, w / 2, h / 2, w / 2 - inset, h / 2 - inset, 4)) - 1; },
               line);
  for (float cx : {inset, w - inset})
    for (float cy : {inset, h - inset}) {
      const float dx = cx < w / 2 ? cornerLength : -cornerLength, dy = cy < h / 2 ? cornerLength : -cornerLength;
      canvas.Paint([&](float x, float y) {
        return std::min(SegmentDistance(x, y, cx, cy, cx + dx, cy, 1.5f), SegmentDistance(x, y, cx, cy, cx, cy + dy, 1.5f));
      }, corner);
    }
  return canvas.ToImage();
}

// One colour everywhere (white by default): for untextured quads and lines.
TPixelImage Plain(const TTextureRequest& R) {
  TCanvas canvas(R.Width, R.Height, RgbaFromWord(R.Source.Color("color", 0xFFFFFFFF)));
  return canvas.ToImage();
}
