// The ground point seen under a screen pixel: a ray from the camera through
// the pixel, stepped over the ground until it meets it.
#pragma once

#include <cstdint>
#include <functional>

struct TRenderView;

// Height of the ground at world (X, Z).
using TGroundHeight = std::function<float(float X, float Z)>;

// Casts the ray through pixel (X, Y) of View and steps it by CellSize up to
// the view's far distance times sqrt 2; at the first step whose point is not
// above the ground, X and Y become the point's X and Z rounded. False when
// the ray is level or never meets the ground.
bool PickGround(const TRenderView& View, int32_t& X, int32_t& Y, float CellSize, const TGroundHeight& Height);
