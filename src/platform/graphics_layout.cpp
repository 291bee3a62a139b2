// Sizes and layouts that follow from device codes.
#include "platform/graphics_layout.h"

#include <algorithm>

// Offsets accumulate in layout order: position (12 bytes, or 16 for XyzRhw, which also marks the
// vertex as transformed), then 4 bytes per blend weight, normal, point size, diffuse, specular,
// then 8 bytes per texture set. For example, a plain position with Normal, Diffuse and one texture
// set puts the normal at 12, the diffuse at 24 and the texture set at 28, for a stride of 36.
TVertexLayout DescribeVertexFormat(uint32_t vertexFormat) {
  TVertexLayout layout;
  uint32_t position = vertexFormat & VertexBits::PositionMask;
  uint32_t offset = 12;
  if (position == VertexBits::XyzRhw) {
    layout.Transformed = true;
    offset = 16;
  } else if (position >= VertexBits::XyzB1) {
    // Position codes at or above XyzB1 step by two per extra weight, so XyzB1 gives one weight.
    layout.Weights = (position - VertexBits::XyzB1) / 2 + 1;
    offset += 4 * layout.Weights;
  }
  if (vertexFormat & VertexBits::Normal) {
    layout.NormalOffset = static_cast<int32_t>(offset);
    offset += 12;
  }
  // Point size takes 4 bytes but has no offset field, so it only shifts the components after it.
  if (vertexFormat & VertexBits::PointSize) offset += 4;
  if (vertexFormat & VertexBits::Diffuse) {
    layout.DiffuseOffset = static_cast<int32_t>(offset);
    offset += 4;
  }
  if (vertexFormat & VertexBits::Specular) {
    layout.SpecularOffset = static_cast<int32_t>(offset);
    offset += 4;
  }
  layout.TexSets = (vertexFormat & VertexBits::TexCountMask) >> VertexBits::TexCountShift;
  layout.TexOffset = offset;
  layout.Stride = offset + 8 * layout.TexSets;
  return layout;
}

// For example, a triangle strip of 3 primitives takes 5 vertices, while a triangle list of 3 takes
// 9.
uint32_t PrimitiveVertexCount(TPrimitiveKind kind, uint32_t primitiveCount) {
  if (primitiveCount == 0) return 0;
  switch (kind) {
    case TPrimitiveKind::PointList: return primitiveCount;
    case TPrimitiveKind::LineList: return 2 * primitiveCount;
    case TPrimitiveKind::LineStrip: return primitiveCount + 1;
    case TPrimitiveKind::TriangleList: return 3 * primitiveCount;
    case TPrimitiveKind::TriangleStrip:
    case TPrimitiveKind::TriangleFan: return primitiveCount + 2;
  }
  return 0;
}

uint32_t TextureFormatBytes(TDeviceFormat format) {
  switch (format) {
    case TDeviceFormat::A8R8G8B8:
    case TDeviceFormat::X8R8G8B8: return 4;
    case TDeviceFormat::R8G8B8: return 3;
    case TDeviceFormat::R5G6B5:
    case TDeviceFormat::X1R5G5B5:
    case TDeviceFormat::A1R5G5B5:
    case TDeviceFormat::A4R4G4B4:
    case TDeviceFormat::X4R4G4B4:
    case TDeviceFormat::A8R3G3B2:
    case TDeviceFormat::A8L8: return 2;
    case TDeviceFormat::R3G3B2:
    case TDeviceFormat::A8:
    case TDeviceFormat::L8:
    case TDeviceFormat::A4L4: return 1;
    default: return 0;
  }
}

// The longer side is halved until it reaches 1. For example, 256x64 passes through 256, 128, ...,
// 2 (eight halvings), giving 9 levels; a side of 5 gives 5, 2, 1, so 3 levels.
uint32_t FullMipChainLength(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}
