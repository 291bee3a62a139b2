// Mesh entries: the generators of each kind of mesh and their resources.
//
// Sizes are in world units (a terrain cell is 256). A tank stands with its
// hull's bottom at its position and faces +X; the barrel turns about Z and
// points along +X from its pivot, which sits on the turret's axis.
#include "meshes.h"

#include <string>

#include "build_error.h"
#include "engine/world/json_fields.h"
#include "math/vertex_format.h"
#include "mesh_builder.h"
#include "resource_set.h"
#include "source_files.h"

namespace {

// The format recorded on every vertex array that BuildMeshes adds, whose elements are TMeshVertex
// records.
constexpr TVertexFormat kActorVertexFormat = MakeVertexFormat(false, true, false, false, 1, 0);

void TankHull(const TSourceObject& S, TMeshBuilder& M) {
  // Each size falls back to its default when the entry does not give it.
  const float length = S.Number("length", 520), width = S.Number("width", 300), height = S.Number("height", 110);
  const float track = S.Number("trackWidth", 70), turretRadius = S.Number("turretRadius", 105);
  const float turretHeight = S.Number("turretHeight", 70), tex = S.Number("textureSize", 256);
  const float hl = length / 2, hw = width / 2;
  // Tracks on both sides, with sloped ends.
  for (const float side : {-1.0f, 1.0f}) {
    // zl and zh are sorted so the -Z edge always comes first, as AddHexahedron's corner order
    // needs. With width 300 and track 70, side -1 gives inner -80 and outer -150, so zl is -150
    // and zh is -80.
    const float inner = side * (hw - track), outer = side * hw, zl = std::min(inner, outer), zh = std::max(inner, outer);
    // The bottom is 50 shorter at each end than the top at 0.7 of the height, which slopes the
    // track ends.
    const TVector3 corners[8] = {{-hl + 50, 0, zl}, {hl - 50, 0, zl}, {hl - 50, 0, zh}, {-hl + 50, 0, zh},
                                 {-hl, height * 0.7f, zl}, {hl, height * 0.7f, zl}, {hl, height * 0.7f, zh},
                                 {-hl, height * 0.7f, zh}};
    M.AddHexahedron(corners, tex);
  }
  // The body between the tracks and the deck over them, its front and back plates sloped.
  M.AddBox({0, height * 0.55f, 0}, {hl - 30, height * 0.4f, hw - track}, tex);
  // The deck's bottom at track height overhangs by 6 at the sides and 10 at the ends, and its
  // narrower top is pulled in by 50 at the back and 40 at the front, giving the sloped plates.
  const TVector3 deck[8] = {{-hl - 10, height * 0.7f, -hw - 6}, {hl + 10, height * 0.7f, -hw - 6},
                            {hl + 10, height * 0.7f, hw + 6},   {-hl - 10, height * 0.7f, hw + 6},
                            {-hl + 50, height, -hw + 10},       {hl - 40, height, -hw + 10},
                            {hl - 40, height, hw - 10},         {-hl + 50, height, hw - 10}};
  M.AddHexahedron(deck, tex);
  // The turret: a low drum with a rounded top, on the hull's vertical axis.
  M.AddLathe({{height - 5, turretRadius},
              {height + turretHeight * 0.55f, turretRadius},
              {height + turretHeight * 0.85f, turretRadius * 0.8f},
              {height + turretHeight, turretRadius * 0.45f},
              {height + turretHeight + 4, 0}},
             16, {0, 0, 0}, true, tex);
}

void TankBarrel(const TSourceObject& S, TMeshBuilder& M) {
  const float length = S.Number("length", 330), radius = S.Number("radius", 13), tex = S.Number("textureSize", 256);
  const float mantlet = radius * 1.9f, brake = radius * 1.45f;
  // Repeated distances at 34 and at length - 45 make flat steps: the mantlet's face, which starts
  // 12 behind the pivot, and the muzzle brake's back.
  M.AddLathe({{-12, mantlet}, {34, mantlet}, {34, radius * 1.15f}, {length - 45, radius}, {length - 45, brake},
              {length, brake}},
             10, {0, 0, 0}, false, tex);
}

void Rock(const TSourceObject& S, TMeshBuilder& M) {
  TVector3 radii{50, 50, 50};
  // The radii are replaced only when the entry has a "radii" member; otherwise a 50-unit round
  // rock is made.
  if (const TJsonValue* member = S.Member("radii")) radii = JsonVector3(*member, S.PathOf("radii"));
  M.AddRock({0, 0, 0}, radii, S.Number("roughness", 0.35f), uint32_t(S.Int("seed", 1)), S.Number("textureSize", 128));
}

// Projectiles point along +X and are centred on their position.
void Shell(const TSourceObject& S, TMeshBuilder& M) {
  const float length = S.Number("length", 84), radius = S.Number("radius", 13), tex = S.Number("textureSize", 64);
  // The tail at minus half the length centres the body on the position; the profile ends at radius
  // 0 at the nose, so only the tail is capped.
  const float tail = -length / 2;
  M.AddLathe({{tail, radius * 0.85f}, {tail + 6, radius}, {tail + length * 0.6f, radius}, {tail + length * 0.8f, radius * 0.8f},
              {tail + length * 0.95f, radius * 0.35f}, {tail + length, 0}},
             10, {0, 0, 0}, false, tex);
}

void TailFins(TMeshBuilder& M, float Tail, float Span, float Length, float Tex) {
  for (const float side : {-1.0f, 1.0f}) {
    // Each side gets a plate 3 units thick in the XY plane and one in the XZ plane, four fins in
    // all. Each plate runs from Tail to Tail + Length along X and reaches Span out from the axis.
    M.AddBox({Tail + Length / 2, side * Span / 2, 0}, {Length / 2, Span / 2, 1.5f}, Tex);
    M.AddBox({Tail + Length / 2, 0, side * Span / 2}, {Length / 2, 1.5f, Span / 2}, Tex);
  }
}

void Missile(const TSourceObject& S, TMeshBuilder& M) {
  const float length = S.Number("length", 170), radius = S.Number("radius", 12), tex = S.Number("textureSize", 64);
  const float tail = -length / 2;
  M.AddLathe({{tail, radius * 0.7f}, {tail + 8, radius}, {tail + length * 0.8f, radius}, {tail + length * 0.92f, radius * 0.6f},
              {tail + length, 0}},
             10, {0, 0, 0}, false, tex);
  // The fins reach 2.6 radii out from the axis and cover the rear 18% of the body.
  TailFins(M, tail, radius * 2.6f, length * 0.18f, tex);
}

void Bomb(const TSourceObject& S, TMeshBuilder& M) {
  const float length = S.Number("length", 100), radius = S.Number("radius", 26), tex = S.Number("textureSize", 64);
  const float tail = -length / 2;
  M.AddLathe({{tail, radius * 0.3f}, {tail + length * 0.2f, radius * 0.75f}, {tail + length * 0.5f, radius},
              {tail + length * 0.8f, radius * 0.85f}, {tail + length * 0.95f, radius * 0.45f}, {tail + length, 0}},
             12, {0, 0, 0}, false, tex);
  // The bomb's fins start a tenth of the length behind the body's tail, so they stick out past it.
  TailFins(M, tail - length * 0.1f, radius * 1.25f, length * 0.25f, tex);
}

using TMeshGenerator = void (*)(const TSourceObject&, TMeshBuilder&);

// An unknown name gives null, which BuildMeshes turns into a build error.
TMeshGenerator MeshGenerator(const std::string& Name) {
  if (Name == "tankHull") return TankHull;
  if (Name == "tankBarrel") return TankBarrel;
  if (Name == "rock") return Rock;
  if (Name == "shell") return Shell;
  if (Name == "missile") return Missile;
  if (Name == "bomb") return Bomb;
  return nullptr;
}

}  // namespace

void BuildMeshes(const TSourceObject& Source, TResourceSet& Resources, const TMeshPreviewSink& Preview) {
  const std::vector<TJsonValue>& entries = Source.Array("meshes");
  for (size_t i = 0; i < entries.size(); ++i) {
    // The entry's path, such as meshes[2], prefixes its error messages.
    const TSourceObject entry(entries[i], Source.PathOf("meshes") + "[" + std::to_string(i) + "]");
    const std::string& name = entry.RequiredText("name");
    const TMeshGenerator generator = MeshGenerator(entry.RequiredText("generator"));
    if (!generator) throw EBuildError(entry.PathOf("generator") + ": no mesh generator \"" + entry.RequiredText("generator") + "\"");
    TMeshBuilder mesh;
    generator(entry, mesh);
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    // Count is in vertices, and the records are copied as raw bytes.
    Resources.AddArray(name, int32_t(kActorVertexFormat), int32_t(vertices.size()),
                       {reinterpret_cast<const uint8_t*>(vertices.data()), vertices.size() * sizeof(TMeshVertex)});
    // The "IND_" prefix is what makes AddArray choose the index array kind. The name length check
    // also applies to the prefixed name, so an entry name has four characters less room.
    Resources.AddArray("IND_" + name, 0, int32_t(indices.size()),
                       {reinterpret_cast<const uint8_t*>(indices.data()), indices.size() * sizeof(uint16_t)});
    // An empty preview function is skipped.
    if (Preview) Preview(name, mesh);
  }
}
