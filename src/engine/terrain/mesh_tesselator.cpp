// Prebuilt meshes: copies of a vertex array, moved by an optional offset.
#include "engine/terrain/mesh_tesselator.h"

#include <cstring>

#include "basics/assertion.h"

TMeshTesselator::TMeshTesselator(std::string_view MeshName, int32_t Vertices, const uint8_t* VertexArray,
                                 int32_t Indices, const uint16_t* IndexArray)
    : Name(MeshName) {
  // The counts and pointers are stored as given; only the name is copied.
  VertexCount = Vertices;
  IndexCount = Indices;
  VertexData = VertexArray;
  IndexData = IndexArray;
  // The indices are read as a triangle list: 36 indices give 12 triangles, and 1 or 2 left-over
  // indices count for none.
  PrimitiveCount = IndexCount / 3;
  VertexRange = VertexCount;
}

bool TMeshTesselator::SameAs(const TTesselator& Other) const {
  // Only the share keys are compared, so Other may be any kind of tesselator.
  return ShareKey[0] == Other.ShareKey[0] && ShareKey[1] == Other.ShareKey[1];
}

int32_t TMeshTesselator::FillVertices(const TRenderView&, uint8_t* Dest) {
  RC_ASSERT(!OffsetEnabled || PositionOffset != nullptr, "Composite object's offset is nil");
  // VertexCount times Stride bytes are copied; with no vertices or null data, Dest is left
  // untouched.
  if (VertexCount > 0 && VertexData) std::memcpy(Dest, VertexData, size_t(VertexCount) * size_t(Stride));
  // The offset is added in Dest, so the owner's vertex array never changes; for example, position
  // (1, 2, 3) with offset (10, 0, -1) becomes (11, 2, 2).
  if (OffsetEnabled) {
    for (int32_t i = 0; i < VertexCount; ++i) {
      float position[3];
      uint8_t* at = Dest + size_t(i) * size_t(Stride) + ComponentOffsets[coPosition];
      // The position is read through memcpy because it may not be aligned for floats inside the
      // vertex bytes.
      std::memcpy(position, at, sizeof position);
      SetVertexPosition(Dest, i, position[0] + PositionOffset->X, position[1] + PositionOffset->Y,
                        position[2] + PositionOffset->Z);
    }
  }
  // Both counts are reported as fully written, although only vertices are copied here.
  VerticesWritten = VertexCount;
  IndicesWritten = IndexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

std::unique_ptr<TTesselator> CreateMeshTesselator(std::string_view Name, int32_t VertexCount,
                                                  const uint8_t* Vertices, int32_t IndexCount,
                                                  const uint16_t* Indices) {
  return std::make_unique<TMeshTesselator>(Name, VertexCount, Vertices, IndexCount, Indices);
}
