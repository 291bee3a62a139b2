// Collision volume lists and the sphere/box intersection tests.
#include "math/collision.h"

#include <cmath>

namespace {

// Added to the rotation terms of the box test so that near-parallel edges, whose
// cross-product axis degenerates, cannot report a separation from rounding noise.
constexpr float kParallelSlack = 1e-6f;

bool SphereSphereOverlap(const TCollisionBody& BodyA, const TCollisionVolume& A, const TCollisionBody& BodyB,
                         const TCollisionVolume& B) {
  // The test is strictly less than: with radii 1 and 2 and centres 3 apart, 9 < 9 fails. Spheres
  // that only touch therefore do not collide here, unlike in the two public tests.
  const TVector3 d = VectorSub(CollisionVolumeCentre(BodyB, B), CollisionVolumeCentre(BodyA, A));
  const float reach = A.Extents.X + B.Extents.X;
  return VectorSqrLength(d) < reach * reach;
}

bool VolumesOverlap(const TCollisionBody& BodyA, const TCollisionVolume& A, const TCollisionBody& BodyB,
                    const TCollisionVolume& B) {
  // The sphere–box test takes the sphere first, so a box–sphere pair is passed in swapped order.
  // Any other pairing of kinds never collides.
  if (A.Kind == ckSphere && B.Kind == ckSphere) return SphereSphereOverlap(BodyA, A, BodyB, B);
  if (A.Kind == ckSphere && B.Kind == ckBox) return SphereBoxOverlap(BodyA, A, BodyB, B);
  if (A.Kind == ckBox && B.Kind == ckSphere) return SphereBoxOverlap(BodyB, B, BodyA, A);
  if (A.Kind == ckBox && B.Kind == ckBox) return BoxBoxOverlap(BodyA, A, BodyB, B);
  return false;
}

}  // namespace

std::unique_ptr<TCollisionVolume> NewCollisionVolume(int32_t Kind, const TVector3& Centre,
                                                     const TVector3& Extents,
                                                     std::unique_ptr<TCollisionVolume> Next) {
  return std::make_unique<TCollisionVolume>(TCollisionVolume{Kind, Centre, Extents, std::move(Next)});
}

TCollisionVolume* AppendCollisionVolume(TCollisionBody& Body, std::unique_ptr<TCollisionVolume> Volume) {
  // The pointer is taken before the move empties Volume. Body.Last must be the tail, or null when
  // the list is empty.
  TCollisionVolume* added = Volume.get();
  if (Body.Last)
    Body.Last->Next = std::move(Volume);
  else
    Body.First = std::move(Volume);
  Body.Last = added;
  ++Body.VolumeCount;
  return added;
}

void CopyCollisionVolumes(const TCollisionBody& Src, TCollisionBody& Dst) {
  // Only Kind, Centre and Extents are copied; Dst's position, orientation and HalfSize are left as
  // they are. Src and Dst must be different bodies, since freeing Dst would otherwise empty the
  // list being read.
  FreeCollisionVolumes(Dst);
  for (const TCollisionVolume* v = Src.First.get(); v; v = v->Next.get())
    AppendCollisionVolume(Dst, NewCollisionVolume(v->Kind, v->Centre, v->Extents));
}

void FreeCollisionVolumes(TCollisionBody& Body) {
  // Unlink one by one so a long list does not recurse through the destructors.
  while (Body.First) Body.First = std::move(Body.First->Next);
  Body.Last = nullptr;
  Body.VolumeCount = 0;
}

TVector3 CollisionVolumeCentre(const TCollisionBody& Body, const TCollisionVolume& Volume) {
  return VectorAdd(Body.Position, Matrix3Transform(Body.Orientation, Volume.Centre));
}

TCollisionPair FindCollision(const TCollisionBody& A, const TCollisionBody& B) {
  // Every pair is tried until the first hit, which makes at most A.VolumeCount × B.VolumeCount
  // tests; an empty result has A null.
  for (const TCollisionVolume* a = A.First.get(); a; a = a->Next.get())
    for (const TCollisionVolume* b = B.First.get(); b; b = b->Next.get())
      if (VolumesOverlap(A, *a, B, *b)) return {a, b};
  return {};
}

bool SphereBoxOverlap(const TCollisionBody& SphereBody, const TCollisionVolume& Sphere,
                      const TCollisionBody& BoxBody, const TCollisionVolume& Box) {
  const TVector3 d = VectorSub(CollisionVolumeCentre(BoxBody, Box), CollisionVolumeCentre(SphereBody, Sphere));
  // Into the box's axes: row i of the orientation is local axis i.
  const TVector3 local = Matrix3Transform(Matrix3Transpose(BoxBody.Orientation), d);
  const float coords[3] = {local.X, local.Y, local.Z};
  const float halves[3] = {Box.Extents.X, Box.Extents.Y, Box.Extents.Z};
  // Summing the squared distances outside the box's slabs gives the squared distance from the
  // sphere centre to the box. With half-extents 1 and a local X of -2.5, the sum gains 1.5² =
  // 2.25, so radius 1.5 touches (2.25 >= 2.25) and radius 1 does not.
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    if (coords[i] < -halves[i])
      sum += (halves[i] + coords[i]) * (halves[i] + coords[i]);
    else if (coords[i] > halves[i])
      sum += (coords[i] - halves[i]) * (coords[i] - halves[i]);
  }
  return Sphere.Extents.X * Sphere.Extents.X >= sum;
}

// Separating-axis test over the 15 candidate axes: A's three, B's three, then
// the nine cross products A_i × B_j.
bool BoxBoxOverlap(const TCollisionBody& BodyA, const TCollisionVolume& BoxA, const TCollisionBody& BodyB,
                   const TCollisionVolume& BoxB) {
  const float a[3] = {BoxA.Extents.X, BoxA.Extents.Y, BoxA.Extents.Z};
  const float b[3] = {BoxB.Extents.X, BoxB.Extents.Y, BoxB.Extents.Z};
  // The tests read R[i][j] as the cosine between A's axis i and B's axis j, and absR as its size
  // plus the slack.
  const TMatrix3 R = Matrix3MultiplyTransposed(BodyA.Orientation, BodyB.Orientation);
  TMatrix3 absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(R[i][j]) + kParallelSlack;
  const TVector3 d = VectorSub(CollisionVolumeCentre(BodyB, BoxB), CollisionVolumeCentre(BodyA, BoxA));
  // The centre offset expressed in A's axes, so that A's own axes need no further projection.
  const TVector3 tv = Matrix3Transform(Matrix3Transpose(BodyA.Orientation), d);
  const float t[3] = {tv.X, tv.Y, tv.Z};

  for (int i = 0; i < 3; ++i) {
    // On A's axes, the offset is compared with A's half-extent plus B's projected radius. For unit
    // cubes with centres 2 apart on X, 2 > 1 + 1.000003 fails, so touching boxes count as
    // overlapping.
    const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
    if (std::fabs(t[i]) > a[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
    // On B's axes, the offset is projected through column j of R.
    const float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(dist) > ra + b[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      // For axis A_i × B_j, each radius uses the two other axes of its own box, and the offset is
      // projected through the same rows of R.
      const float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}
