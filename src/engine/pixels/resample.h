// Filtered resize of images of intermediate-form words (A8R8G8B8), in two separable
// passes with integer weights.
#pragma once

#include <cstdint>

// A filter kernel: weight of a sample at the given distance from the centre.
using TFilterFunction = float (*)(float);

// Left, top, right, bottom; width Right - Left, height Bottom - Top.
struct TPixelRect {
  int32_t Left, Top, Right, Bottom;
};

// Resizes SrcRect of Src (rows of SrcStride words) into DstRect of Dst (rows of
// DstStride words). Support is the filter's half-width in source pixels at scale 1.
// Nothing happens when either rectangle is empty.
void ResampleImage(TFilterFunction Filter, const uint32_t* Src, const TPixelRect& SrcRect,
                   float Support, int32_t SrcStride, uint32_t* Dst, const TPixelRect& DstRect,
                   int32_t DstStride);
