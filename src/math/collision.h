// Collision volumes (spheres and oriented boxes) linked in a list owned by a
// collision body, and the tests that find an intersecting pair of volumes.
#pragma once

#include <cstdint>
#include <memory>

#include "math/matrix.h"
#include "math/vector.h"

enum TCollisionKind : int32_t { ckSphere = 1, ckBox = 2 };

struct TCollisionVolume {
  int32_t Kind;      // a TCollisionKind; other values never collide
  TVector3 Centre;   // offset from the body's position, in the body's local axes
  TVector3 Extents;  // sphere: X is the radius; box: half-extents along the local axes
  std::unique_ptr<TCollisionVolume> Next;
};

struct TCollisionBody {
  int32_t VolumeCount = 0;
  TVector3 HalfSize{};  // half the size of the box enclosing all volumes
  TVector3 Position{};  // world
  TMatrix3 Orientation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};  // world; rows are the local axes
  std::unique_ptr<TCollisionVolume> First;
  TCollisionVolume* Last = nullptr;
};

struct TCollisionPair {
  const TCollisionVolume* A = nullptr;
  const TCollisionVolume* B = nullptr;

  explicit operator bool() const { return A != nullptr; }
};

// A new volume; pass the old head of a list as Next to link it in front.
std::unique_ptr<TCollisionVolume> NewCollisionVolume(int32_t Kind, const TVector3& Centre,
                                                     const TVector3& Extents,
                                                     std::unique_ptr<TCollisionVolume> Next = nullptr);

// Links Volume at the end of Body's list and counts it; returns it.
TCollisionVolume* AppendCollisionVolume(TCollisionBody& Body, std::unique_ptr<TCollisionVolume> Volume);

// Dst's list := copies of Src's volumes in the same order (Dst's old volumes freed).
void CopyCollisionVolumes(const TCollisionBody& Src, TCollisionBody& Dst);

// Frees Body's volumes: First and Last become none and the count 0.
void FreeCollisionVolumes(TCollisionBody& Body);

// World centre of a volume: body position + Centre·orientation.
TVector3 CollisionVolumeCentre(const TCollisionBody& Body, const TCollisionVolume& Volume);

// The first intersecting pair: A's volumes in list order, each against B's in list order.
TCollisionPair FindCollision(const TCollisionBody& A, const TCollisionBody& B);

inline bool Collides(const TCollisionBody& A, const TCollisionBody& B) {
  return static_cast<bool>(FindCollision(A, B));
}

// Pair tests; touching counts as intersecting.
bool SphereBoxOverlap(const TCollisionBody& SphereBody, const TCollisionVolume& Sphere,
                      const TCollisionBody& BoxBody, const TCollisionVolume& Box);
bool BoxBoxOverlap(const TCollisionBody& BodyA, const TCollisionVolume& BoxA, const TCollisionBody& BodyB,
                   const TCollisionVolume& BoxB);
