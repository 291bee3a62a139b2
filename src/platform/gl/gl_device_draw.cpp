// Drawing on the OpenGL device: vertex arrays from the bound buffers, the
// base vertex of indexed draws as an offset of every array, and vertex
// blending between world matrices done on the CPU from the buffer's
// system-memory copy (fixed-function GL has no vertex blending).
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gl/gl_graphics_device.h"

namespace {

// Used to index Stages by a stage-state enum.
constexpr uint32_t U(auto value) { return static_cast<uint32_t>(value); }

GLenum ModeFor(TPrimitiveKind kind) {
  switch (kind) {
    case TPrimitiveKind::PointList: return GL_POINTS;
    case TPrimitiveKind::LineList: return GL_LINES;
    case TPrimitiveKind::LineStrip: return GL_LINE_STRIP;
    case TPrimitiveKind::TriangleList: return GL_TRIANGLES;
    case TPrimitiveKind::TriangleStrip: return GL_TRIANGLE_STRIP;
    // Every kind not listed above draws as a fan.
    default: return GL_TRIANGLE_FAN;
  }
}

// An address that may lie before the data it is used with: GL only reads
// from it at indices inside the data.
const uint8_t* Offset(const uint8_t* base, int64_t bytes) {
  // The arithmetic is done on uintptr_t, so a negative byte count simply wraps to a subtraction:
  // base 0x1000 with -48 gives 0x0FD0.
  return reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(bytes));
}

// Treats in as a row vector times m, with row 3 as the translation; direction drops it for
// normals. The weighted result is added to out, so the caller must zero out first.
void TransformPoint(const float in[3], const TDeviceMatrix& m, float weight, float out[3], bool direction) {
  for (int c = 0; c < 3; ++c) {
    float value = in[0] * m.M[0][c] + in[1] * m.M[1][c] + in[2] * m.M[2][c] + (direction ? 0 : m.M[3][c]);
    out[c] += weight * value;
  }
}

}  // namespace

TGLGraphicsDevice::TVertexPath TGLGraphicsDevice::PathFor(const TVertexLayout& layout) const {
  if (layout.Transformed) return TVertexPath::Screen;
  uint32_t blend = State.Get(TRenderState::VertexBlend);
  // Blending needs weights in the format and a VertexBlend of 1 to 3; any other value uses the
  // plain transform path.
  return layout.Weights > 0 && blend >= 1 && blend <= 3 ? TVertexPath::Blend : TVertexPath::Transform;
}

TDeviceResult TGLGraphicsDevice::DrawPrimitive(TPrimitiveKind kind, uint32_t startVertex, uint32_t primitiveCount) {
  // A non-indexed draw derives its vertex count from the primitive count and has no index offset.
  return Draw(false, kind, startVertex, PrimitiveVertexCount(kind, primitiveCount), 0, primitiveCount);
}

TDeviceResult TGLGraphicsDevice::DrawIndexedPrimitive(TPrimitiveKind kind, uint32_t minIndex, uint32_t vertexCount,
                                                      uint32_t startIndex, uint32_t primitiveCount) {
  // minIndex serves as the first vertex of the range that is bound and blended.
  return Draw(true, kind, minIndex, vertexCount, startIndex, primitiveCount);
}

TDeviceResult TGLGraphicsDevice::Draw(bool indexed, TPrimitiveKind kind, uint32_t firstVertex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t primitiveCount) {
  if (!Drawable()) return TDeviceResult::Ok;  // a lost device draws nothing, without complaint
  // The buffer lookups below dereference FindBuffer's answer without a null test, so they come
  // after this check.
  TDeviceResult check = CheckDraw(Resource, State, indexed, kind, firstVertex, vertexCount, startIndex, primitiveCount);
  if (!Succeeded(check)) return check;
  TVertexLayout layout = DescribeVertexFormat(State.VertexFormat);
  TVertexPath path = PathFor(layout);
  // GL state is flushed for the chosen path before any arrays are bound.
  FlushStates(path, layout);

  const TDeviceBuffer& vertices = *Resource.FindBuffer(State.StreamBuffer);
  // The base vertex applies only to indexed draws.
  uint32_t base = indexed ? State.BaseVertexIndex : 0;
  if (path == TVertexPath::Blend) {
    // The blended copy starts at vertex base + firstVertex and holds vertexCount vertices.
    uint32_t first = base + firstVertex;
    const uint8_t* blended = BlendVertices(vertices, layout, first, vertexCount);
    // Replaces the position bits with plain Xyz, so the weights drop out of the layout and its
    // stride matches BlendVertices' output.
    TVertexLayout flat = DescribeVertexFormat((State.VertexFormat & ~VertexBits::PositionMask) | VertexBits::Xyz);
    // With no buffer bound, GL reads the arrays from client memory.
    Gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Shifted back so that index firstVertex lands on the copy's first vertex: with firstVertex 10
    // and stride 24, base sits 240 bytes before it.
    BindVertexArrays(flat, flat.Stride, Offset(blended, -int64_t{firstVertex} * flat.Stride));
  } else {
    Gl.BindBuffer(GL_ARRAY_BUFFER, vertices.Native);
    // With a buffer bound, the pointer is a byte offset, and it makes index 0 hit vertex base:
    // base 100 with stride 32 gives 3200.
    BindVertexArrays(layout, State.StreamStride, Offset(nullptr, int64_t{base} * State.StreamStride));
  }

  GLenum mode = ModeFor(kind);
  // For an indexed draw this counts indices, not vertices.
  uint32_t elements = PrimitiveVertexCount(kind, primitiveCount);
  if (!indexed) {
    glDrawArrays(mode, static_cast<GLint>(firstVertex), static_cast<GLsizei>(elements));
    return TDeviceResult::Ok;
  }
  const TDeviceBuffer& indices = *Resource.FindBuffer(State.IndexBuffer);
  uint32_t indexBytes = IndexBytes(indices);
  Gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Native);
  // max keeps the range end from wrapping: with firstVertex 0 and vertexCount 0 it gives 0, not
  // 0xFFFFFFFF.
  Gl.DrawRangeElements(mode, firstVertex, firstVertex + std::max(vertexCount, 1u) - 1, static_cast<GLsizei>(elements),
                       indexBytes == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       Offset(nullptr, int64_t{startIndex} * indexBytes));
  return TDeviceResult::Ok;
}

const uint8_t* TGLGraphicsDevice::BlendVertices(const TDeviceBuffer& source, const TVertexLayout& layout,
                                                uint32_t first, uint32_t count) {
  // Weights w1..wn blend world matrices 0..n; the last takes 1 - (w1 + ... + wn).
  uint32_t weights = std::min(layout.Weights, State.Get(TRenderState::VertexBlend));
  // The input holds a 12-byte position, then 4 bytes for every weight in the format (used or not),
  // then the rest.
  uint32_t restOffset = 12 + 4 * layout.Weights;
  uint32_t restBytes = layout.Stride - restOffset;
  // With 2 weights and a 36-byte stride: restOffset 20, restBytes 16, outStride 28.
  uint32_t outStride = 12 + restBytes;
  // The member buffer is reused, so the returned pointer stays valid only until the next blend.
  BlendedVertices.resize(size_t{count} * outStride);
  for (uint32_t i = 0; i < count; ++i) {
    // Reads the system-memory copy with the stream stride set by SetStreamSource.
    const uint8_t* in = source.Bytes.data() + size_t{first + i} * State.StreamStride;
    uint8_t* out = BlendedVertices.data() + size_t{i} * outStride;
    float position[3], factors[4], blended[3] = {0, 0, 0};
    std::memcpy(position, in, 12);
    // factors has room for at most 3 weights plus the remainder, which the path check guarantees.
    std::memcpy(factors, in + 12, 4 * weights);
    float last = 1;
    // Weights 0.25 and 0.5 leave 0.25 for World[2].
    for (uint32_t k = 0; k < weights; ++k) last -= factors[k];
    factors[weights] = last;
    for (uint32_t k = 0; k <= weights; ++k) TransformPoint(position, State.World[k], factors[k], blended, false);
    std::memcpy(out, blended, 12);
    std::memcpy(out + 12, in + restOffset, restBytes);
    if (layout.NormalOffset >= 0) {
      float normal[3], turned[3] = {0, 0, 0};
      std::memcpy(normal, in + layout.NormalOffset, 12);
      // Normals are blended without translation and are not renormalised afterwards.
      for (uint32_t k = 0; k <= weights; ++k) TransformPoint(normal, State.World[k], factors[k], turned, true);
      std::memcpy(out + 12, turned, 12);
    }
  }
  return BlendedVertices.data();
}

void TGLGraphicsDevice::BindVertexArrays(const TVertexLayout& layout, uint32_t stride, const uint8_t* base) {
  GLsizei step = static_cast<GLsizei>(stride);
  glVertexPointer(3, GL_FLOAT, step, base);
  // Pre-transformed vertices get no normal array. GL keeps the current normal between draws, so a
  // fixed one is set here.
  if (layout.NormalOffset >= 0 && !layout.Transformed) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, step, Offset(base, layout.NormalOffset));
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    glNormal3f(0, 0, -1);
  }
  // Vertex colours are packed with blue in the low byte: GL_BGRA reads them as they are.
  if (layout.DiffuseOffset >= 0) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, step, Offset(base, layout.DiffuseOffset));
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // GL's current colour persists, so vertices without colour are set to white explicitly.
    glColor4f(1, 1, 1, 1);
  }
  if (layout.SpecularOffset >= 0) {
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
    Gl.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, step, Offset(base, layout.SpecularOffset));
  } else {
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
  }
  // Covers every unit enabled by the previous draw too, so arrays left on for units no longer
  // active get turned off.
  uint32_t units = std::max(ActiveUnits, CoordinateUnits);
  CoordinateUnits = 0;
  for (uint32_t unit = 0; unit < units; ++unit) {
    Gl.ClientActiveTexture(GL_TEXTURE0 + unit);
    uint32_t index = State.Stages[unit][U(TTextureStageState::TexCoordIndex)];
    uint32_t set = index & ~TexCoordGen::Mask;
    // The low bits of TexCoordIndex pick the coordinate set and the Mask bits pick generation.
    // Only pass-through with a set present in the vertex gets an array.
    if (unit < ActiveUnits && (index & TexCoordGen::Mask) == TexCoordGen::PassThrough && set < layout.TexSets) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      // Each set is two floats, so set 1 starts at TexOffset + 8.
      glTexCoordPointer(2, GL_FLOAT, step, Offset(base, layout.TexOffset + 8 * set));
      CoordinateUnits = unit + 1;
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
  }
  // Leaves unit 0 as the client-active unit for later texture-coordinate calls.
  Gl.ClientActiveTexture(GL_TEXTURE0);
}
