// TMeshTesselator, a prebuilt mesh: vertices (position, normal, one texture
// set) and 16-bit indices held in memory by its owner, copied on request,
// optionally moved by a position offset.
#pragma once

#include <string>
#include <string_view>

#include "engine/world/tesselator.h"

class TMeshTesselator : public TTesselator {
 public:
  // Vertices and Indices are not copied: they must outlive the mesh.
  TMeshTesselator(std::string_view Name, int32_t VertexCount, const uint8_t* Vertices, int32_t IndexCount,
                  const uint16_t* Indices);

  // Interchangeable when both share keys are equal.
  bool SameAs(const TTesselator& Other) const override;
  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  std::string Name;
};

// The resource mesh class reference for TMeshTesselator.
std::unique_ptr<TTesselator> CreateMeshTesselator(std::string_view Name, int32_t VertexCount,
                                                  const uint8_t* Vertices, int32_t IndexCount,
                                                  const uint16_t* Indices);
