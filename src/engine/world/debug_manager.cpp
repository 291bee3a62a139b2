// The debug manager: wire outlines of collision volumes, and green meshes
// made from array resources, drawn with the "Debug default" material.
#include "engine/world/debug_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/render/material.h"
#include "engine/render/render_streams.h"
#include "engine/render/renderer.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/world.h"
#include "math/collision.h"

namespace {

constexpr int32_t kSourceVertexBytes = 36;  // vertices of the array resources actors are made from
constexpr uint32_t kGreen = 0xFF00FF00, kRed = 0xFFFF0000, kYellow = 0xFFFFFF00;

// Collects positions and colours (renderer order) in the debug vertex layout.
class TDebugVertices {
 public:
  // Layout is a bare tesselator used only for its layout and vertex writers.
  explicit TDebugVertices(size_t Reserve) {
    Layout.VertexFormat = DebugVertexFormat;
    Layout.UpdateLayout();
    Bytes.reserve(Reserve * size_t(Layout.Stride));
  }

  void Add(float X, float Y, float Z, uint32_t Color) {
    // The new vertex's index comes from the bytes already held. The data pointer is taken after
    // the resize, because resizing may move the buffer.
    const int32_t index = int32_t(Bytes.size()) / Layout.Stride;
    Bytes.resize(Bytes.size() + size_t(Layout.Stride));
    Layout.SetVertexPosition(Bytes.data(), index, X, Y, Z);
    Layout.SetVertexColor(Bytes.data(), index, uint8_t(Color >> 24), uint8_t(Color >> 16), uint8_t(Color >> 8),
                          uint8_t(Color));
  }

  TTesselator Layout;
  std::vector<uint8_t> Bytes;
};

}  // namespace

TDebugMesh::TDebugMesh(int32_t PrimitiveKind, std::vector<uint8_t> VertexBytes, std::vector<uint16_t> IndexList)
    : Vertices(std::move(VertexBytes)), Indices(std::move(IndexList)) {
  VertexFormat = DebugVertexFormat;
  UpdateLayout();
  // PrimitiveKind indexes PrimitiveTypes directly. Bytes beyond a whole number of strides are not
  // counted as a vertex.
  PrimitiveType = PrimitiveTypes[size_t(PrimitiveKind)];
  VertexCount = int32_t(Vertices.size()) / Stride;
  IndexCount = int32_t(Indices.size());
  IndexData = Indices.empty() ? nullptr : Indices.data();
  const int32_t elements = IndexCount > 0 ? IndexCount : VertexCount;
  // Primitives are counted from the indices when there are any, otherwise from the vertices. A
  // line strip of n elements has n - 1 segments (16 box vertices give 15, 66 sphere vertices give
  // 65); a triangle list has elements / 3.
  PrimitiveCount = PrimitiveKind == primitive_kind::LineStrip ? std::max(0, elements - 1) : elements / 3;
  VertexRange = VertexCount;
}

int32_t TDebugMesh::FillVertices(const TRenderView&, uint8_t* Dest) {
  // Dest must hold all of Vertices; no indices are written here.
  std::memcpy(Dest, Vertices.data(), Vertices.size());
  VerticesWritten = VertexCount;
  VertexState = mesh_state::Valid;
  return VertexCount;
}

std::unique_ptr<TDebugMesh> BoxMesh(const TVector3& Max, const TVector3& Min, uint32_t Color) {
  // Corners as (x, y, z) picks: 1 takes Max, 0 takes Min.
  static constexpr uint8_t kCorners[16][3] = {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0},
                                              {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                              {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  TDebugVertices vertices(16);
  for (const auto& corner : kCorners)
    vertices.Add(corner[0] ? Max.X : Min.X, corner[1] ? Max.Y : Min.Y, corner[2] ? Max.Z : Min.Z, Color);
  return std::make_unique<TDebugMesh>(primitive_kind::LineStrip, std::move(vertices.Bytes), std::vector<uint16_t>{});
}

std::unique_ptr<TDebugMesh> SphereMesh(const TVector3& Centre, uint32_t Radius, uint32_t Color1, uint32_t Color2) {
  constexpr int32_t kSegments = 32;
  const float radius = float(Radius);
  TDebugVertices vertices(2 * (kSegments + 1));
  for (int32_t circle = 0; circle < 2; ++circle) {
    // Each circle has 33 points, because i = 32 repeats the first point to close it. The step from
    // the first circle's last point to the second circle's first is also drawn.
    for (int32_t i = 0; i <= kSegments; ++i) {
      const float a = float(i) / kSegments * 2 * std::numbers::pi_v<float>;
      const float c = radius * std::cos(a), s = -radius * std::sin(a);
      if (circle == 0)
        vertices.Add(c, s, Centre.Z, Color1);
      else
        vertices.Add(c, Centre.Y, s, Color2);
    }
  }
  return std::make_unique<TDebugMesh>(primitive_kind::LineStrip, std::move(vertices.Bytes), std::vector<uint16_t>{});
}

TDebugManager::TDebugManager(TVertexFormat Format, int32_t Order, int32_t Sorting, TWorld* World)
    : TMeshManager(Format, Order, Sorting, World) {
  // Outlines are built at unit size; DrawBody scales them onto each volume. The push order puts
  // the sphere at SphereOutline and the box at BoxOutline.
  DebugMeshes.push_back(SphereMesh({0, 0, 0}, 1, kGreen, kRed));
  DebugMeshes.push_back(BoxMesh({1, 1, 1}, {-1, -1, -1}, kYellow));
  TRenderer* renderer = World ? World->Renderer : nullptr;
  // Without a renderer, no material is added and no stream is sized.
  if (!renderer) return;
  renderer->AddMaterial(std::make_unique<TMaterial>(kMaterialName, renderer));  // one default stage
  if (renderer->Streams && StreamIndex >= 0) {
    int32_t bytes = 0;
    for (const auto& mesh : DebugMeshes) bytes += int32_t(mesh->Vertices.size());
    // The stream is sized to the outlines' vertex bytes, with no index bytes, since neither
    // outline has indices.
    renderer->Streams->ResizeStream(StreamIndex, bytes, 0, 2, false);
  }
}

void TDebugManager::BuildBuffer() {
  TRenderer* renderer = BuildingRenderer();
  // Nothing is written while no volumes are queued.
  if (Volumes.empty() || !renderer) return;
  int32_t vertexBytes = 0, indexBytes = 0;
  // The totals cover every debug mesh, including those made by CreateDebugMesh.
  for (const auto& mesh : DebugMeshes) {
    vertexBytes += int32_t(mesh->Vertices.size());
    indexBytes += mesh->IndexCount * int32_t(sizeof(uint16_t));
  }
  const TStreamInfo& info = renderer->Streams->Items[size_t(StreamIndex)];
  // The stream only grows: each size keeps the larger of the need and the current size, and a
  // negative result from ResizeStream abandons the build.
  if (vertexBytes > info.VertexBytes || indexBytes > info.IndexBytes)
    if (renderer->Streams->ResizeStream(StreamIndex, std::max(vertexBytes, info.VertexBytes),
                                        std::max(indexBytes, info.IndexBytes), 2, false) < 0)
      return;
  uint8_t* vertices;
  uint16_t* indices;
  if (!LockStream(vertices, indices)) return;
  // The stream entry is looked up again here, so the fills below use the entry as it stands after
  // any resize and lock.
  TStreamInfo& used = renderer->Streams->Items[size_t(StreamIndex)];
  // Meshes are written one after another in DebugMeshes order; only meshes with indices write
  // indices.
  for (const auto& mesh : DebugMeshes) {
    FillVertices(*mesh, used, vertices);
    if (mesh->IndexCount > 0) FillIndices(*mesh, used, indices);
  }
  UnlockStream();
}

void TDebugManager::DrawAll() {
  TRenderer* renderer = World ? World->Renderer : nullptr;
  if (Volumes.empty() || !renderer) return;
  TRenderPass pass;
  pass.Material = renderer->FindMaterial(kMaterialName);
  // With culling off, triangles of array-made meshes show from either side.
  renderer->SetCullMode(cull_mode::None);
  renderer->WorldMatrix2 = MatrixIdentity;
  for (const TQueuedVolume& volume : Volumes) {
    TDebugMesh& mesh = *DebugMeshes[size_t(volume.Mesh)];
    // Each volume's matrix becomes the world matrix before its mesh begins; volumes whose mesh
    // fails BeginMesh are skipped.
    renderer->WorldMatrix = volume.Matrix;
    if (!renderer->BeginMesh(mesh)) continue;
    renderer->ApplyPass(pass);
    renderer->DrawMesh(mesh);
    renderer->EndPass(pass);
    renderer->EndMesh();
  }
}

void TDebugManager::ResetDrawList() {
  // Clearing the queue after the base reset keeps BuildBuffer and DrawAll idle until bodies are
  // queued again.
  TMeshManager::ResetDrawList();
  Volumes.clear();
}

void TDebugManager::DrawBody(const TCollisionBody& Body, const TMatrix4& Matrix) {
  for (const TCollisionVolume* volume = Body.First.get(); volume; volume = volume->Next.get()) {
    // Volumes of any other kind are skipped.
    if (volume->Kind != ckSphere && volume->Kind != ckBox) continue;
    const TVector3& c = volume->Centre;
    const TVector3& e = volume->Extents;
    const TMatrix4 placed = MatrixMultiply(MatrixTranslation(c.X, c.Y, c.Z), Matrix);
    // Kind - 1 picks the outline, so the sphere and box kinds must be one above SphereOutline and
    // BoxOutline. The unit shape is scaled first, then moved to the centre, then placed; for
    // example, extents (2, 2, 2) at centre (0, 1, 0) give a radius-2 sphere raised by 1 before
    // Matrix applies.
    Volumes.push_back({volume->Kind - 1, MatrixMultiply(MatrixScaling(e.X, e.Y, e.Z), placed)});
  }
}

TTesselator* TDebugManager::CreateDebugMesh(int32_t Vertices, int32_t Indices) {
  if (!World || !World->Resources) return nullptr;
  auto* vertexArray = dynamic_cast<TArrayResource*>(World->Resources->GetResource(Vertices));
  auto* indexArray = dynamic_cast<TArrayResource*>(World->Resources->GetResource(Indices));
  if (!vertexArray || !indexArray || !vertexArray->Data() || !indexArray->Data()) return nullptr;
  // The cache is checked only after both resources have been validated, and it is keyed by the two
  // resource indices.
  for (const auto& mesh : DebugMeshes)
    if (mesh->Resources[0] == Vertices && mesh->Resources[1] == Indices) return mesh.get();

  // Counts beyond the payloads, and triangles naming vertices beyond them, are left out.
  const int32_t vertexCount = std::clamp(vertexArray->Count, 0, vertexArray->Size() / kSourceVertexBytes);
  TDebugVertices vertices{size_t(vertexCount)};
  for (int32_t i = 0; i < vertexCount; ++i) {
    float p[3];
    std::memcpy(p, vertexArray->Data() + size_t(i) * kSourceVertexBytes, sizeof p);
    vertices.Add(p[0], p[1], p[2], kGreen);
  }
  const int32_t indexCount = std::clamp(indexArray->Count, 0, indexArray->Size() / int32_t(sizeof(uint16_t)));
  std::vector<uint16_t> source(static_cast<size_t>(indexCount));
  // The indices are copied into an aligned vector before being checked.
  std::memcpy(source.data(), indexArray->Data(), source.size() * sizeof(uint16_t));
  std::vector<uint16_t> indices;
  // Only whole triangles are kept, and only when all three indices are below vertexCount; for
  // example, with 50 vertices, (3, 49, 50) is dropped, as are one or two trailing indices.
  for (size_t t = 0; t + 3 <= source.size(); t += 3)
    if (source[t] < vertexCount && source[t + 1] < vertexCount && source[t + 2] < vertexCount)
      indices.insert(indices.end(), source.begin() + std::ptrdiff_t(t), source.begin() + std::ptrdiff_t(t + 3));

  auto mesh = std::make_unique<TDebugMesh>(primitive_kind::TriangleList, std::move(vertices.Bytes), std::move(indices));
  // Recording the pair lets later calls return this mesh. The returned pointer stays valid as
  // DebugMeshes grows, because the vector holds unique_ptrs.
  mesh->Resources[0] = Vertices;
  mesh->Resources[1] = Indices;
  DebugMeshes.push_back(std::move(mesh));
  return DebugMeshes.back().get();
}
