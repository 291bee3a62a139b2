// TVertexFormat: the code describing which components a vertex carries, and the
// vertex size and component offsets it implies. Components are laid out as
// position, blend weights, normal, diffuse, specular, texture coordinate sets.
#pragma once

#include <cstdint>

using TVertexFormat = uint32_t;

inline constexpr TVertexFormat vfTransformed = 1 << 0;  // X, Y, Z, reciprocal W
inline constexpr TVertexFormat vfNormal = 1 << 1;
inline constexpr TVertexFormat vfDiffuse = 1 << 2;
inline constexpr TVertexFormat vfSpecular = 1 << 3;

// Component indices for VertexComponentOffset.
enum TVertexComponent : int32_t {
  vcPosition = 0,
  vcNormal = 1,
  vcDiffuse = 2,
  vcSpecular = 3,
  vcTexCoords = 4,  // the first texture coordinate set
  vcWeights = 5,
};

constexpr TVertexFormat MakeVertexFormat(bool Transformed, bool Normal, bool Diffuse, bool Specular,
                                         uint32_t TexSets, uint32_t Weights) {
  return (Transformed ? vfTransformed : 0) | (Normal ? vfNormal : 0) | (Diffuse ? vfDiffuse : 0) |
         (Specular ? vfSpecular : 0) | (TexSets & 0xFF) << 8 | (Weights & 0xFF) << 16;
}

constexpr uint32_t VertexTexSets(TVertexFormat Code) { return Code >> 8 & 0xFF; }
constexpr uint32_t VertexWeights(TVertexFormat Code) { return Code >> 16 & 0xFF; }

// Bytes per vertex.
constexpr uint32_t VertexSize(TVertexFormat Code) {
  return 4 * (3 + (Code & vfTransformed ? 1 : 0) + (Code & vfNormal ? 3 : 0) + (Code & vfDiffuse ? 1 : 0) +
              (Code & vfSpecular ? 1 : 0) + 2 * VertexTexSets(Code) + VertexWeights(Code));
}

// Byte offset of a component inside a vertex (where it would be when absent).
constexpr uint32_t VertexComponentOffset(TVertexFormat Code, TVertexComponent Index) {
  const uint32_t weights = Code & vfTransformed ? 16 : 12;
  const uint32_t normal = weights + 4 * VertexWeights(Code);
  const uint32_t diffuse = normal + (Code & vfNormal ? 12 : 0);
  const uint32_t specular = diffuse + (Code & vfDiffuse ? 4 : 0);
  const uint32_t texCoords = specular + (Code & vfSpecular ? 4 : 0);
  switch (Index) {
    case vcPosition: return 0;
    case vcNormal: return normal;
    case vcDiffuse: return diffuse;
    case vcSpecular: return specular;
    case vcTexCoords: return texCoords;
    case vcWeights: return weights;
  }
  return 0;
}
