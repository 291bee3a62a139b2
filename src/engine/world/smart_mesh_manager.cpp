// The smart buffer build: a mesh keeps its place in the stream while the
// buffer generation, its start and its content state say it is still there.
#include "engine/world/smart_mesh_manager.h"

#include "basics/assertion.h"
#include "engine/render/render_streams.h"
#include "engine/render/renderer.h"
#include "engine/world/item.h"
#include "engine/world/tesselator.h"

namespace {

bool NeedsRebuild(const TTesselator& Mesh) {
  return Mesh.VertexState == mesh_state::Rebuild || (Mesh.IndexCount > 0 && Mesh.IndexState == mesh_state::Rebuild);
}

}  // namespace

void TSmartMeshManager::BuildBuffer() {
  TRenderer* renderer = BuildingRenderer();
  if (!renderer) return;
  int32_t frame = renderer->FramesPresented;
  if (frame == LastFrame) ++BuildCount;
  LastFrame = frame;
  for (;;) {
    uint8_t* vertices;
    uint16_t* indices;
    if (!LockStream(vertices, indices, true)) return;
    TStreamInfo& info = renderer->Streams->Items[size_t(StreamIndex)];
    size_t first = 0;
    // A device just started or restored holds nothing of the last frame.
    if (renderer->RendererState == renderer_state::DeviceReady)
      ++BuildCount;
    else
      first = KeepFront(info, vertices, indices, frame);
    TTesselator* overflow = WriteFrom(first, info, vertices, indices, frame);
    UnlockStream();
    if (!overflow) return;
    // A refused resize leaves the stream as it was: draw what was written rather than retry forever.
    if (!GrowStream(info.VerticesUsed + uint32_t(overflow->GetVertexCount()),
                    info.IndicesUsed + uint32_t(overflow->GetIndexCount()), overflow->Stride, info.VertexBytes,
                    info.IndexBytes))
      return;
    // New buffers: every mesh is written again.
    ++BuildCount;
    --frame;
  }
}

size_t TSmartMeshManager::KeepFront(TStreamInfo& Info, uint8_t* Vertices, uint16_t* Indices,
                                    int32_t Frame) {
  size_t position = 0;
  for (; position < DrawList.size(); ++position) {
    TTesselator& mesh = *DrawList[position]->MainMesh;
    if (mesh.BufferGeneration != BuildCount || mesh.FrameStamps[1] < Frame - 1 || NeedsRebuild(mesh)) break;
    if (mesh.FrameStamps[0] == Frame && mesh.VertexStart < int32_t(Info.VerticesUsed)) {
      // A mesh shared with an item earlier in the list is already in place.
      mesh.FrameStamps[1] = Frame;
      continue;
    }
    if (mesh.VertexStart != int32_t(Info.VerticesUsed)) break;
    if (mesh.VertexState == mesh_state::Valid) Info.VerticesUsed += uint32_t(mesh.VerticesWritten);
    if (mesh.IndexState == mesh_state::Valid) Info.IndicesUsed += uint32_t(mesh.IndicesWritten);
    if (mesh.VertexState == mesh_state::Refill) {
      RC_ASSERT(int64_t(Info.VerticesUsed + uint32_t(mesh.GetVertexCount())) * mesh.Stride <= Info.VertexBytes,
                "TSmartMeshManager.BuildBuffer: vertices tesselated exceeds buffer");
      FillVertices(mesh, Info, Vertices);
    }
    if (mesh.IndexCount > 0 && mesh.IndexState == mesh_state::Refill) FillIndices(mesh, Info, Indices);
    // Placed in this frame's buffer, where a second holder further on finds it.
    mesh.FrameStamps[0] = mesh.FrameStamps[1] = Frame;
  }
  return position;
}

TTesselator* TSmartMeshManager::WriteFrom(size_t First, TStreamInfo& Info, uint8_t* Vertices,
                                          uint16_t* Indices, int32_t Frame) {
  for (size_t position = First; position < DrawList.size(); ++position) {
    TTesselator& mesh = *DrawList[position]->MainMesh;
    mesh.FrameStamps[1] = Frame;
    const int32_t vertexCount = mesh.GetVertexCount(), indexCount = mesh.GetIndexCount();
    // A mesh shared by several items is written once per frame.
    if (mesh.VertexState == mesh_state::Valid && (mesh.IndexState == mesh_state::Valid || indexCount == 0) &&
        mesh.FrameStamps[0] == Frame && mesh.BufferGeneration == BuildCount)
      continue;
    if (int64_t(Info.VerticesUsed + uint32_t(vertexCount)) * mesh.Stride >= Info.VertexBytes ||
        int64_t(Info.IndicesUsed + uint32_t(indexCount)) * Info.IndexSize >= Info.IndexBytes)
      return &mesh;
    mesh.BufferGeneration = BuildCount;
    mesh.FrameStamps[0] = Frame;
    const int32_t written = FillVertices(mesh, Info, Vertices);
    RC_ASSERT(written <= vertexCount, "TSmartMeshManager.BuildBuffer: vertices tesselated exceeds maximum");
    if (indexCount > 0) {
      const int32_t indicesWritten = FillIndices(mesh, Info, Indices);
      RC_ASSERT(indicesWritten <= indexCount, "TSmartMeshManager.BuildBuffer: indices tesselated exceeds maximum");
    }
  }
  return nullptr;
}
