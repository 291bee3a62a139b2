// The mesh generator base: layout, reference counting and the default fills.
#include "engine/world/tesselator.h"

#include <algorithm>
#include <cstring>

// The order is shared by every mesh but read only in UpdateLayout. A change therefore reaches a
// mesh's colour writes only after that mesh's next UpdateLayout.
bool TTesselator::RendererColorOrder = false;

namespace {

// memcpy lets each float be written at any byte address, so vertex components need no float
// alignment.
void StoreSingles(uint8_t* At, std::initializer_list<float> Values) {
  for (float value : Values) {
    std::memcpy(At, &value, sizeof value);
    At += sizeof value;
  }
}

}  // namespace

TTesselator::TTesselator() {
  // Calling UpdateLayout in the constructor gives Stride and the offsets for the default
  // VertexFormat before any fill. During construction the call resolves to TTesselator's own
  // version.
  PrimitiveType = PrimitiveTypes[primitive_kind::TriangleList];
  UpdateLayout();
}

void TTesselator::UpdateLayout() {
  Stride = int32_t(::VertexSize(VertexFormat));
  ComponentOffsets[coPosition] = int32_t(VertexComponentOffset(VertexFormat, vcPosition));
  ComponentOffsets[coNormal] = int32_t(VertexComponentOffset(VertexFormat, vcNormal));
  ComponentOffsets[coWeights] = int32_t(VertexComponentOffset(VertexFormat, vcWeights));
  ComponentOffsets[coDiffuse] = int32_t(VertexComponentOffset(VertexFormat, vcDiffuse));
  ComponentOffsets[coSpecular] = int32_t(VertexComponentOffset(VertexFormat, vcSpecular));
  ComponentOffsets[coTexCoords] = int32_t(VertexComponentOffset(VertexFormat, vcTexCoords));
  // These are the byte positions of each channel inside the 4-byte colour. In the default order,
  // A=255, R=10, G=20, B=30 is stored as the bytes 30, 20, 10, 255.
  ColorByteOrder[cbRed] = RendererColorOrder ? 0 : 2;
  ColorByteOrder[cbGreen] = 1;
  ColorByteOrder[cbBlue] = RendererColorOrder ? 2 : 0;
  ColorByteOrder[cbAlpha] = 3;
}

int32_t TTesselator::AddRef() { return ++RefCount; }

// The object must have been created with new. At a returned count of 0 or less it is already
// deleted, so the caller must not touch it again.
int32_t TTesselator::Release() {
  const int32_t count = --RefCount;
  if (count <= 0) delete this;
  return count;
}

void TTesselator::Invalidate(bool Rebuild) {
  VertexState = IndexState = Rebuild ? mesh_state::Rebuild : mesh_state::Refill;
  Drawn = false;
}

bool TTesselator::SameAs(const TTesselator&) const { return false; }

// With VertexCount 0 (and VertexData set), the result is the inverted box Min 100000, Max -100000.
// Each position is read with memcpy from vertex i at byte i * Stride plus the position offset.
void TTesselator::CalcBounds(TVector3& Min, TVector3& Max) const {
  if (!VertexData) return;
  Min = {100000, 100000, 100000};
  Max = {-100000, -100000, -100000};
  for (int32_t i = 0; i < VertexCount; ++i) {
    float p[3];
    std::memcpy(p, VertexData + size_t(i) * size_t(Stride) + ComponentOffsets[coPosition], sizeof p);
    Min = {std::min(Min.X, p[0]), std::min(Min.Y, p[1]), std::min(Min.Z, p[2])};
    Max = {std::max(Max.X, p[0]), std::max(Max.Y, p[1]), std::max(Max.Z, p[2])};
  }
}

// Dest must have room for IndexCount entries. The state becomes Valid and IndexCount is reported
// in every case.
int32_t TTesselator::FillIndices(uint16_t* Dest) {
  if (IndexCount > 0 && IndexData) std::memcpy(Dest, IndexData, size_t(IndexCount) * sizeof(uint16_t));
  IndicesWritten = IndexCount;
  IndexState = mesh_state::Valid;
  return IndexCount;
}

int32_t TTesselator::GetVertexCount() { return VertexCount; }

int32_t TTesselator::GetIndexCount() { return IndexCount; }

bool TTesselator::ViewChanged(const TRenderView&) { return false; }

int32_t TTesselator::FillVertices(const TRenderView&, uint8_t*) {
  VerticesWritten = VertexCount;
  return 0;
}

// Vertex Index starts at Index * Stride bytes into Dest. For example, with a Stride of 24 and a
// position offset of 0, vertex 3's position goes at byte 72.
void TTesselator::SetVertexPosition(uint8_t* Dest, int32_t Index, float X, float Y, float Z) const {
  StoreSingles(Dest + size_t(Index) * size_t(Stride) + ComponentOffsets[coPosition], {X, Y, Z});
}

void TTesselator::SetVertexNormal(uint8_t* Dest, int32_t Index, float X, float Y, float Z) const {
  StoreSingles(Dest + size_t(Index) * size_t(Stride) + ComponentOffsets[coNormal], {X, Y, Z});
}

void TTesselator::SetVertexColor(uint8_t* Dest, int32_t Index, uint8_t A, uint8_t R, uint8_t G,
                                 uint8_t B) const {
  uint8_t* color = Dest + size_t(Index) * size_t(Stride) + ComponentOffsets[coDiffuse];
  color[ColorByteOrder[cbRed]] = R;
  color[ColorByteOrder[cbGreen]] = G;
  color[ColorByteOrder[cbBlue]] = B;
  color[ColorByteOrder[cbAlpha]] = A;
}

void TTesselator::SetVertexUV(uint8_t* Dest, int32_t Index, float U, float V) const {
  StoreSingles(Dest + size_t(Index) * size_t(Stride) + ComponentOffsets[coTexCoords], {U, V});
}

void TTesselator::SetVertexWeight(uint8_t* Dest, int32_t Index, float Weight) const {
  StoreSingles(Dest + size_t(Index) * size_t(Stride) + ComponentOffsets[coWeights], {Weight});
}
