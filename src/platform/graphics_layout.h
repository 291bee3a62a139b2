// Sizes and layouts that follow from device codes: where each component of a
// flexible vertex format lies, bytes per pixel of a texture format, vertices
// per primitive count, and mip chain lengths.
#pragma once

#include <cstdint>

#include "platform/graphics_device.h"

struct TVertexLayout {
  uint32_t Stride = 0;  // bytes of one vertex as the format lays it out
  bool Transformed = false;
  uint32_t Weights = 0;  // blend weights following the position
  int32_t NormalOffset = -1;
  int32_t DiffuseOffset = -1;
  int32_t SpecularOffset = -1;
  uint32_t TexSets = 0;
  uint32_t TexOffset = 0;  // first set; each set holds two floats
};

TVertexLayout DescribeVertexFormat(uint32_t vertexFormat);

// Vertices (or indices) that primitiveCount primitives of the kind consume;
// 0 for an unknown kind or no primitives.
uint32_t PrimitiveVertexCount(TPrimitiveKind kind, uint32_t primitiveCount);

// 0 for formats that are not plain colour textures.
uint32_t TextureFormatBytes(TDeviceFormat format);

// Levels of a full chain from width x height down to 1x1.
uint32_t FullMipChainLength(uint32_t width, uint32_t height);
