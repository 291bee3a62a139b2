// A mesh filled into buffers of its own size, with readers for its
// components: what the mesh generator tests look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/world/tesselator.h"

// Filling a mesh into buffers sized from its own counts, with at least one vertex and one index so
// that data() points at storage even for an empty mesh.
struct TFilled {
  explicit TFilled(TTesselator& mesh, TRenderView view = {})
      : Mesh(mesh), Vertices(size_t(std::max(mesh.GetVertexCount(), 1)) * size_t(mesh.Stride)),
        Indices(size_t(std::max(mesh.GetIndexCount(), 1))) {
    VerticesWritten = mesh.FillVertices(view, Vertices.data());
    // FillIndices runs only when the mesh has indices.
    if (mesh.GetIndexCount() > 0) IndicesWritten = mesh.FillIndices(Indices.data());
  }

  // Copies count floats starting at the component's byte offset within the vertex; memcpy avoids
  // reading floats at unaligned addresses.
  std::vector<float> Read(int32_t vertex, int32_t component, int32_t count) const {
    std::vector<float> values(static_cast<size_t>(count));
    std::memcpy(values.data(), Vertices.data() + size_t(vertex) * size_t(Mesh.Stride) + Mesh.ComponentOffsets[component],
                sizeof(float) * size_t(count));
    return values;
  }
  TVector3 Position(int32_t vertex) const {
    const auto p = Read(vertex, TTesselator::coPosition, 3);
    return {p[0], p[1], p[2]};
  }
  float U(int32_t vertex) const { return Read(vertex, TTesselator::coTexCoords, 2)[0]; }
  float V(int32_t vertex) const { return Read(vertex, TTesselator::coTexCoords, 2)[1]; }
  float Weight(int32_t vertex) const { return Read(vertex, TTesselator::coWeights, 1)[0]; }
  // The diffuse colour is read as one raw 32-bit word.
  uint32_t Color(int32_t vertex) const {
    uint32_t c;
    std::memcpy(&c, Vertices.data() + size_t(vertex) * size_t(Mesh.Stride) + Mesh.ComponentOffsets[TTesselator::coDiffuse],
                sizeof c);
    return c;
  }

  TTesselator& Mesh;
  std::vector<uint8_t> Vertices;
  std::vector<uint16_t> Indices;
  int32_t VerticesWritten = 0, IndicesWritten = 0;
};

// Every written index must point at a vertex that was written.
inline void ExpectIndicesWithin(const TFilled& filled) {
  for (int32_t i = 0; i < filled.IndicesWritten; ++i) ASSERT_LT(filled.Indices[size_t(i)], filled.VerticesWritten) << i;
}
