// The weapon icon sheet: one icon per cell of a Columns x Rows grid, in the
// order of the entry's "icons" list (an ammunition's "UV frame" is its index).
// Each icon is a small picture with a dark outline, readable at HUD size.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "build_error.h"
#include "source_files.h"
#include "texture_canvas.h"
#include "texture_generators.h"

namespace {

using TDistance = std::function<float(float, float)>;

// The dark edge colour shared by every icon's outline, drawn by Shape under the fill.
const TRgba kOutline{0.06f, 0.06f, 0.08f, 1};

// Paints icons into one cell, in cell units of 64 whatever the cell's size.
class TIconPainter {
 public:
  // Scale_ maps the 64-unit cell onto pixels. For example, a 128-pixel cell gives a Scale_ of 2,
  // so point (32, 32) lands at (Left + 64, Top + 64).
  TIconPainter(TCanvas& Canvas, float Left, float Top, float Size) : Canvas_(Canvas), Left_(Left), Top_(Top), Scale_(Size / 64) {}

  // The shape with a dark outline around it.
  void Shape(const TDistance& D, const TRgba& Fill, float Outline = 1.6f) {
    // The outline is the same shape grown by Outline units. It is painted first, so the fill
    // painted next covers all of it but a ring Outline units wide.
    if (Outline > 0) Raw([&](float x, float y) { return D(x, y) - Outline; }, kOutline);
    Raw(D, Fill);
  }
  void Glow(float CX, float CY, float Radius, const TRgba& Color) {
    // A zero-radius circle, so the glow's whole extent comes from the Softness passed to Raw.
    Raw([&](float x, float y) { return CircleDistance(x, y, CX, CY, 0); }, Color, Radius);
  }
  // A shell-like body along the diagonal from bottom-left to top-right:
  // Length and HalfWidth in cell units, its nose at (CX, CY) + Length / 2 along the axis.
  void Projectile(float CX, float CY, float Angle, float Length, float HalfWidth, const TRgba& Body, const TRgba& Band) {
    // Rotates a cell point into the projectile's frame: u along the axis towards the nose, v
    // across it. With Angle kUp, the point one unit right and one up of the centre gives u about
    // 1.41 and v 0.
    auto local = [=](float x, float y, float& u, float& v) {
      const float dx = x - CX, dy = y - CY;
      u = dx * std::cos(Angle) + dy * std::sin(Angle);
      v = dy * std::cos(Angle) - dx * std::sin(Angle);
    };
    // The rear 62% is a straight body and the rest is the pointed nose. For Length 44, the body
    // runs from u = -22 to 5.28 and the nose from 5.28 to the tip at 22.
    const float body = Length * 0.62f;
    Shape([=](float x, float y) {
            float u, v;
            local(x, y, u, v);
            const float cylinder = BoxDistance(u, v, -Length / 2 + body / 2, 0, body / 2, HalfWidth);
            const float nose = PolygonDistance(u, v, {-Length / 2 + body, -HalfWidth, Length / 2, 0, -Length / 2 + body, HalfWidth});
            // The minimum of the two distances joins the cylinder and the nose into one outlined
            // shape.
            return std::min(cylinder, nose);
          },
          Body);
    // The band is painted after Shape, without an outline. It is a strip 16% of the body long,
    // centred 30% of the way along the body from the rear.
    Raw([=](float x, float y) {
          float u, v;
          local(x, y, u, v);
          return BoxDistance(u, v, -Length / 2 + body * 0.3f, 0, body * 0.08f, HalfWidth);
        },
        Band);
  }

  // Takes D in cell units. It converts each pixel to cell units, then multiplies the distance back
  // into pixels, so Paint sees pixel distances whatever the cell size.
  void Raw(const TDistance& D, const TRgba& Color, float Softness = 0) {
    // The last three arguments are the cell's centre and half size in pixels.
    Canvas_.Paint([&](float x, float y) { return D((x - Left_) / Scale_, (y - Top_) / Scale_) * Scale_; }, Color,
                  Softness * Scale_, Left_ + 32 * Scale_, Top_ + 32 * Scale_, 32 * Scale_);
  }

 private:
  // Only a reference is held, so the canvas must outlive the painter, as it does in WeaponIcons.
  TCanvas& Canvas_;
  float Left_, Top_, Scale_;
};

// Minus a quarter turn of pi. Canvas y grows downwards, so a negative angle turns from the +x axis
// towards the top.
constexpr float kUp = -0.7853982f;  // pointing to the top right
const TRgba kBrass{0.85f, 0.68f, 0.3f, 1}, kSteel{0.55f, 0.58f, 0.62f, 1}, kDark{0.2f, 0.2f, 0.22f, 1};
const TRgba kRed{0.85f, 0.15f, 0.1f, 1}, kWhite{0.95f, 0.95f, 0.95f, 1}, kFlame{1, 0.6f, 0.1f, 1};

// Two dark triangles meet at (CX, CY) and spread towards the bottom left, behind a body flying to
// the top right.
void Fins(TIconPainter& P, float CX, float CY, float Size) {
  P.Shape([=](float x, float y) { return PolygonDistance(x, y, {CX - Size, CY - Size * 0.2f, CX - Size * 0.2f, CY + Size, CX, CY}); }, kDark);
  P.Shape([=](float x, float y) { return PolygonDistance(x, y, {CX + Size * 0.2f, CY + Size, CX - Size, CY + Size * 0.2f, CX, CY}); }, kDark);
}

// The nose cap circle at (49, 15) sits on the body's tip. That tip is (34, 30) plus 22 units along
// kUp, about (49.6, 14.4).
void Missile(TIconPainter& P, const TRgba& Band = kRed) {
  P.Glow(14, 50, 10, WithAlpha(kFlame, 0.9f));
  Fins(P, 20, 44, 9);
  P.Projectile(34, 30, kUp, 44, 6, kWhite, Band);
  P.Raw([](float x, float y) { return CircleDistance(x, y, 49, 15, 4); }, Band);
}

// A wide soft beam first, then a core half as wide in near-white on top, both along the cell's
// diagonal from (8, 56) to (56, 8).
void Laser(TIconPainter& P, const TRgba& Beam, float Width) {
  P.Raw([=](float x, float y) { return SegmentDistance(x, y, 8, 56, 56, 8, Width); }, WithAlpha(Beam, 0.9f), 6);
  P.Raw([=](float x, float y) { return SegmentDistance(x, y, 8, 56, 56, 8, Width / 2); }, TRgba{1, 0.95f, 0.95f, 1});
  P.Glow(56, 8, 9, TRgba{1, 0.9f, 0.9f, 1});
}

// The abs of the circle distance minus one draws a thin ring at 1.7 times the core radius, around
// the core and its glow.
void Plasma(TIconPainter& P, float CX, float CY, float Radius) {
  P.Glow(CX, CY, Radius * 2.2f, TRgba{0.3f, 0.8f, 1, 0.9f});
  P.Raw([=](float x, float y) { return CircleDistance(x, y, CX, CY, Radius); }, TRgba{0.85f, 0.97f, 1, 1});
  P.Raw([=](float x, float y) { return std::abs(CircleDistance(x, y, CX, CY, Radius * 1.7f)) - 1; }, TRgba{0.5f, 0.9f, 1, 0.8f});
}

// Short strokes radiating from a centre, between two radii.
void Rays(TIconPainter& P, float CX, float CY, float Inner, float Outer, int32_t Count, const TRgba& Color) {
  for (int32_t i = 0; i < Count; ++i) {
    // The 0.3 radian offset keeps the first ray off the horizontal. Count 8 gives rays 45 degrees
    // apart.
    const float a = float(i) * 6.2831853f / float(Count) + 0.3f;
    P.Raw([=](float x, float y) {
            return SegmentDistance(x, y, CX + Inner * std::cos(a), CY + Inner * std::sin(a), CX + Outer * std::cos(a),
                                   CY + Outer * std::sin(a), 1.6f);
          },
          Color);
  }
}

// Later calls paint over earlier ones, so each branch draws from back to front. An unknown Kind
// throws, naming Path and the kind.
void DrawIcon(TIconPainter& P, const std::string& Kind, const std::string& Path) {
  if (Kind == "shell") {
    P.Projectile(32, 32, kUp, 44, 8, kBrass, kDark);
  } else if (Kind == "heavyShell") {
    P.Projectile(32, 32, kUp, 50, 11, kSteel, kRed);
  } else if (Kind == "cluster") {
    P.Projectile(22, 26, kUp, 28, 6, kBrass, kDark);
    P.Projectile(42, 42, kUp, 28, 6, kBrass, kDark);
    P.Projectile(24, 46, kUp, 24, 5, kSteel, kRed);
    P.Projectile(44, 20, kUp, 24, 5, kSteel, kRed);
  } else if (Kind == "bombShell") {
    Fins(P, 25, 39, 13);
    P.Shape([](float x, float y) { return CircleDistance(x, y, 35, 29, 15); }, kDark);
    P.Raw([](float x, float y) { return CircleDistance(x, y, 30, 24, 4); }, TRgba{0.6f, 0.6f, 0.65f, 1}, 3);
  } else if (Kind == "stone") {
    P.Shape([](float x, float y) { return PolygonDistance(x, y, {12, 36, 20, 16, 38, 10, 54, 22, 52, 44, 34, 54, 16, 50}); },
            TRgba{0.5f, 0.47f, 0.43f, 1});
    P.Raw([](float x, float y) { return PolygonDistance(x, y, {22, 20, 36, 14, 44, 22, 30, 28}); }, TRgba{0.7f, 0.67f, 0.62f, 1});
  } else if (Kind == "rollingBomb") {
    P.Shape([](float x, float y) { return CircleDistance(x, y, 30, 36, 18); }, kDark);
    P.Raw([](float x, float y) { return std::abs(CircleDistance(x, y, 30, 36, 11)) - 1.5f; }, kRed);
    P.Shape([](float x, float y) { return SegmentDistance(x, y, 42, 24, 50, 14, 2); }, kBrass, 1);
    P.Glow(51, 12, 7, WithAlpha(kFlame, 1));
  } else if (Kind == "missile") {
    Missile(P);
  } else if (Kind == "homingMissile") {
    Missile(P);
    // A green ring around the missile's nose, with tick marks above (46, 1 to 9) and to the right
    // (55 to 63, 18).
    P.Raw([](float x, float y) { return std::abs(CircleDistance(x, y, 46, 18, 13)) - 1.5f; }, TRgba{0.2f, 1, 0.3f, 1});
    P.Raw([](float x, float y) { return std::min(SegmentDistance(x, y, 46, 1, 46, 9, 1.2f), SegmentDistance(x, y, 55, 18, 63, 18, 1.2f)); },
          TRgba{0.2f, 1, 0.3f, 1});
  } else if (Kind == "napalm") {
    P.Glow(32, 40, 18, WithAlpha(kFlame, 0.7f));
    P.Shape([](float x, float y) {
              return std::min(CircleDistance(x, y, 32, 40, 14), PolygonDistance(x, y, {19, 35, 32, 6, 45, 35}));
            },
            TRgba{1, 0.45f, 0.05f, 1});
    P.Raw([](float x, float y) { return std::min(CircleDistance(x, y, 32, 43, 7), PolygonDistance(x, y, {26, 41, 32, 22, 38, 41})); },
          TRgba{1, 0.9f, 0.4f, 1});
  } else if (Kind == "plasma") {
    Plasma(P, 32, 32, 10);
  } else if (Kind == "bouncingPlasma") {
    // Two hops over the ground, the ball at the top of the second.
    for (const float cx : {17.0f, 41.0f})
      P.Raw([=](float x, float y) { return std::max(std::abs(CircleDistance(x, y, cx, 54, 13)) - 1.5f, y - 54); },
            TRgba{0.5f, 0.9f, 1, 0.9f});
    P.Raw([](float x, float y) { return SegmentDistance(x, y, 2, 56, 62, 56, 1.5f); }, kDark);
    Plasma(P, 41, 30, 8);
  } else if (Kind == "laser") {
    Laser(P, TRgba{1, 0.2f, 0.2f, 1}, 3);
  } else if (Kind == "heavyLaser") {
    Laser(P, TRgba{1, 0.55f, 0.1f, 1}, 5);
  } else if (Kind == "lightLaser") {
    for (int32_t i = 0; i < 3; ++i) {
      // Strokes at a = 10, 25 and 40 run along the diagonal. For example, the first goes from (10,
      // 54) to (19, 45).
      const float a = 10 + 15 * float(i);
      P.Raw([=](float x, float y) { return SegmentDistance(x, y, a, 64 - a, a + 9, 55 - a, 2.5f); }, TRgba{0.3f, 1, 0.3f, 0.9f}, 4);
      P.Raw([=](float x, float y) { return SegmentDistance(x, y, a, 64 - a, a + 9, 55 - a, 1.2f); }, TRgba{0.9f, 1, 0.9f, 1});
    }
  } else if (Kind == "lightMissile") {
    Missile(P, TRgba{0.15f, 0.45f, 0.95f, 1});
  } else if (Kind == "tripleShell") {
    // Offsets times 0.7 move the centres along the top-left to bottom-right diagonal: (23.6,
    // 23.6), (32, 32) and (40.4, 40.4). The three shells lie side by side across their flight
    // direction.
    for (float offset : {-12.0f, 0.0f, 12.0f}) P.Projectile(32 + offset * 0.7f, 32 + offset * 0.7f, kUp, 34, 6, kBrass, kDark);
  } else if (Kind == "spreadShell") {
    // Each shell is turned by -0.45, 0 or 0.45 radians from kUp. Each is placed 14 units from (30,
    // 36) along its own heading, so they fan out.
    for (float turn : {-0.45f, 0.0f, 0.45f}) P.Projectile(30 + 14 * std::cos(kUp + turn), 36 + 14 * std::sin(kUp + turn), kUp + turn, 28, 5, kBrass, kDark);
  } else if (Kind == "lightShell") {
    P.Projectile(32, 32, kUp, 48, 5, TRgba{0.8f, 0.85f, 0.9f, 1}, TRgba{0.2f, 0.5f, 0.9f, 1});
  } else if (Kind == "burstShell") {
    Rays(P, 30, 34, 17, 27, 8, kFlame);
    P.Projectile(30, 34, kUp, 34, 9, kSteel, kFlame);
  } else if (Kind == "nuke") {
    P.Shape([](float x, float y) { return CircleDistance(x, y, 32, 32, 24); }, TRgba{1, 0.85f, 0.1f, 1});
    for (int32_t i = 0; i < 3; ++i) {
      // The blades are a third of a turn apart. The first is centred at minus a quarter turn,
      // which points straight up on the canvas.
      const float a = float(i) * 2.0943951f - 1.5707963f;
      P.Raw([=](float x, float y) {
              const float dx = x - 32, dy = y - 32, r = std::hypot(dx, dy);
              // Wraps the angle from the blade's centre line into -pi .. pi, so blades near the
              // atan2 seam are not cut.
              const float angle = std::remainder(std::atan2(dy, dx) - a, 6.2831853f);
              // The intersection of the ring between radii 6 and 20 and a wedge of half-angle 0.52
              // radians. The angular excess times r turns the wedge edge into a rough distance in
              // cell units.
              return std::max({r - 20, 6 - r, (std::abs(angle) - 0.52f) * r});
            },
            kDark);
    }
    P.Raw([](float x, float y) { return CircleDistance(x, y, 32, 32, 4); }, kDark);
  } else {
    throw EBuildError(Path + ": no icon \"" + Kind + "\"");
  }
}

}  // namespace

// Columns and rows default to 4. An icon's index in "icons" fixes its cell, left to right, then
// top to bottom.
TPixelImage WeaponIcons(const TTextureRequest& R) {
  const int32_t columns = R.Source.Int("columns", 4), rows = R.Source.Int("rows", 4);
  const std::vector<TJsonValue>& icons = R.Source.Array("icons");
  // Fewer icons than cells is allowed; the extra cells stay empty.
  if (int32_t(icons.size()) > columns * rows) throw EBuildError(R.Source.PathOf("icons") + ": more icons than cells");
  TCanvas canvas(R.Width, R.Height);
  // Cells are square, and their size comes from the width alone with integer division. For
  // example, a width of 256 over 4 columns gives 64-pixel cells and a Scale_ of 1.
  const float cell = float(R.Width / columns);
  for (size_t i = 0; i < icons.size(); ++i) {
    if (!icons[i].IsString()) throw EBuildError(R.Source.PathOf("icons") + ": icon names are strings");
    // Icon i goes in column i % columns and row i / columns. For example, icon 5 with 4 columns
    // starts at pixel (64, 64) with 64-pixel cells.
    TIconPainter painter(canvas, float(int32_t(i) % columns) * cell, float(int32_t(i) / columns) * cell, cell);
    // The "icons" path goes along only for DrawIcon's error message.
    DrawIcon(painter, icons[i].String(), R.Source.PathOf("icons"));
  }
  return canvas.ToImage();
}
