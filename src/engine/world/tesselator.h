// TTesselator, the base of every mesh generator: it states its vertex format,
// counts and primitive kind and, on request, fills vertex and index buffers
// that a mesh manager owns. Shared between items and counted by AddRef/Release.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/render/render_types.h"
#include "math/vector.h"
#include "math/vertex_format.h"

// Content states of VertexState and IndexState.
namespace mesh_state {
enum : uint8_t { Refill = 0, Rebuild = 1, Valid = 2 };
}

class TTesselator : public TRenderMesh {
 public:
  // Set when the device takes vertex colours with red in the lowest byte;
  // the default is the Direct3D order (blue lowest).
  static bool RendererColorOrder;

  TTesselator();
  virtual ~TTesselator() = default;
  TTesselator(const TTesselator&) = delete;
  TTesselator& operator=(const TTesselator&) = delete;

  // Stride, component offsets and colour byte order from VertexFormat; call
  // after every change of VertexFormat.
  virtual void UpdateLayout();
  // One more holder; returns the new count.
  virtual int32_t AddRef();
  // One holder less; at 0 or below the mesh destroys itself. Returns the new count.
  virtual int32_t Release();
  // States become Rebuild (lay the buffers out anew) or Refill (rewrite in place).
  virtual void Invalidate(bool Rebuild);
  // Whether Other can be drawn in this mesh's place (the world shares such meshes).
  virtual bool SameAs(const TTesselator& Other) const;
  // Box of the VertexData positions; untouched when there is no VertexData.
  virtual void CalcBounds(TVector3& Min, TVector3& Max) const;
  // Writes the index list; returns the number written.
  virtual int32_t FillIndices(uint16_t* Dest);
  virtual int32_t GetVertexCount();
  virtual int32_t GetIndexCount();
  // Whether a view-dependent mesh must be refilled for this view.
  virtual bool ViewChanged(const TRenderView& View);
  // Writes the vertices for the view; returns the number written.
  virtual int32_t FillVertices(const TRenderView& View, uint8_t* Dest);

  // Component writers for vertex Index of a buffer laid out by this mesh's format.
  void SetVertexPosition(uint8_t* Dest, int32_t Index, float X, float Y, float Z) const;
  void SetVertexNormal(uint8_t* Dest, int32_t Index, float X, float Y, float Z) const;
  void SetVertexColor(uint8_t* Dest, int32_t Index, uint8_t A, uint8_t R, uint8_t G, uint8_t B) const;
  void SetVertexUV(uint8_t* Dest, int32_t Index, float U, float V) const;
  void SetVertexWeight(uint8_t* Dest, int32_t Index, float Weight) const;

  // Indices into ComponentOffsets and ColorByteOrder.
  enum : int32_t { coPosition = 0, coNormal, coWeights, coDiffuse, coSpecular, coTexCoords };
  enum : int32_t { cbRed = 0, cbGreen, cbBlue, cbAlpha };

  uint8_t VertexState = mesh_state::Rebuild;
  uint8_t IndexState = mesh_state::Rebuild;
  int32_t IndicesWritten = 0;
  int32_t VerticesWritten = 0;
  // Frame in which the manager last wrote the mesh, and last queued it.
  int32_t FrameStamps[2] = {-1, 0};
  int32_t ManagerWord = -1;
  bool Drawn = false;
  int32_t BufferGeneration = -1;
  TVertexFormat VertexFormat = MakeVertexFormat(false, true, false, false, 1, 0);
  int32_t Stride = 0;
  const uint8_t* VertexData = nullptr;   // prebuilt meshes only; not owned here
  const uint16_t* IndexData = nullptr;   // not owned here
  int32_t ShareKey[2] = {-1, -1};        // equal keys: interchangeable prebuilt meshes
  bool OffsetEnabled = false;            // add *PositionOffset to every position
  const TVector3* PositionOffset = nullptr;
  int32_t ComponentOffsets[6] = {};
  int32_t ColorByteOrder[4] = {};
  float ViewCache[6] = {};
  int32_t RefCount = 0;
};

// The class reference an item builds its meshes with: a default constructor.
using TMeshClass = std::unique_ptr<TTesselator> (*)();

// The class reference of a mesh made from a vertex array and an index array:
// (name, vertex count, vertices, index count, indices).
using TResourceMeshClass = std::unique_ptr<TTesselator> (*)(std::string_view Name, int32_t VertexCount,
                                                            const uint8_t* Vertices, int32_t IndexCount,
                                                            const uint16_t* Indices);

template <typename TMesh>
std::unique_ptr<TTesselator> CreateMeshOf() {
  return std::make_unique<TMesh>();
}
