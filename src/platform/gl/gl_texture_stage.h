// Texture stage states in terms of the fixed-function texture units: the
// combiner of a stage, the sampling of its texture and coordinate generation.
// Each call brings one unit up to date through the state cache, which sends
// only the values that changed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics_device.h"

class TGLStateCache;

using TStageStates = std::array<uint32_t, TextureStageStateCount>;

// Colour and alpha operations with their arguments; textureFactor (an ARGB
// word) is the constant colour.
void ApplyTextureCombiner(TGLStateCache& sent, uint32_t unit, const TStageStates& stage, uint32_t textureFactor);

// Filters and address modes for the texture bound to the unit; a texture of
// one level never samples mip levels.
void ApplyTextureSampling(TGLStateCache& sent, uint32_t unit, const TStageStates& stage, uint32_t levels);

// Coordinate generation from the high bits of the coordinate index; eye
// space has z pointing towards the viewer, so camera-space z is its negative.
void ApplyTexCoordGeneration(TGLStateCache& sent, uint32_t unit, uint32_t texCoordIndex);

// An ARGB word as four floats R, G, B, A.
std::array<float, 4> UnpackArgb(uint32_t argb);
