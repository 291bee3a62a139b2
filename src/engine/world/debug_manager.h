// TDebugManager: draws the collision volumes of items as wire shapes (a
// sphere outline and a box outline scaled onto each volume), after every
// other manager. Items queue their bodies from Render while the world's
// ShowCollision switch is on.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/world/mesh_manager.h"
#include "engine/world/tesselator.h"

// A mesh held in memory in the diffuse-only format: the debug shapes.
class TDebugMesh : public TTesselator {
 public:
  // Vertices hold VertexSize(DebugVertexFormat) bytes each.
  TDebugMesh(int32_t PrimitiveKind, std::vector<uint8_t> Vertices, std::vector<uint16_t> Indices);

  int32_t FillVertices(const TRenderView& View, uint8_t* Dest) override;

  std::vector<uint8_t> Vertices;
  std::vector<uint16_t> Indices;
  int32_t Resources[2] = {-1, -1};  // the vertex and index arrays it was made from
};

// Position and colour.
inline constexpr TVertexFormat DebugVertexFormat = MakeVertexFormat(false, false, true, false, 0, 0);

// A line strip of 16 vertices, 15 segments, along the edges of the box from
// Max to Min; Color in renderer order.
std::unique_ptr<TDebugMesh> BoxMesh(const TVector3& Max, const TVector3& Min, uint32_t Color);
// A line strip of 66 vertices: a circle in the X-Y plane in Color1, then one
// in the X-Z plane in Color2, 32 segments each.
std::unique_ptr<TDebugMesh> SphereMesh(const TVector3& Centre, uint32_t Radius, uint32_t Color1, uint32_t Color2);

class TDebugManager : public TMeshManager {
 public:
  static constexpr int32_t kOrder = 10000;  // after every other manager
  static constexpr std::string_view kMaterialName = "Debug default";
  enum : int32_t { SphereOutline = 0, BoxOutline = 1 };

  // Builds the two outlines, registers the "Debug default" material and sizes the stream to the outlines.
  TDebugManager(TVertexFormat Format, int32_t Order, int32_t Sorting, TWorld* World);

  // Writes every debug mesh, one after another, while volumes are queued.
  void BuildBuffer() override;
  // Draws each queued volume's shape with its matrix.
  void DrawAll() override;
  // Also empties the volume queue.
  void ResetDrawList() override;
  // Queues each volume of the body: the unit shape of its kind moved to its
  // centre, scaled by its extents, then placed by Matrix.
  void DrawBody(const TCollisionBody& Body, const TMatrix4& Matrix) override;
  bool HasQueuedDraws() const override { return !Volumes.empty(); }
  // A green mesh from a vertex array (the first three singles of each
  // 36-byte vertex) and an index array; the same one again for the same two
  // resources; null unless both are array resources.
  TTesselator* CreateDebugMesh(int32_t Vertices, int32_t Indices);

  struct TQueuedVolume {
    int32_t Mesh;  // index into DebugMeshes
    TMatrix4 Matrix;
  };
  std::vector<std::unique_ptr<TDebugMesh>> DebugMeshes;
  std::vector<TQueuedVolume> Volumes;
};
