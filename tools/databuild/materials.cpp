// Material entries into the renderer's registry.
#include "materials.h"

#include <memory>

#include "build_error.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/json_fields.h"
#include "name_table.h"
#include "source_files.h"

namespace {

// An absent member gives Default. A number is used as the code as it stands, without checking it
// against the table. A string is looked up by name: "Modulate" in kOps gives texture_op::Modulate,
// and an unknown name throws.
template <size_t N>
int32_t Code(const TNameTable<int32_t, N>& Names, const TSourceObject& S, std::string_view Member, int32_t Default) {
  const TJsonValue* value = S.Member(Member);
  if (!value) return Default;
  if (value->IsNumber()) return JsonInt32(*value, S.PathOf(Member));
  const std::string& name = JsonString(*value, S.PathOf(Member));
  if (const int32_t* code = FindNamed(Names, name)) return *code;
  throw EBuildError(S.PathOf(Member) + ": unknown \"" + name + "\"");
}

// These tables map the names a material source may use to the renderer's codes for stage
// operations, arguments, address modes and filters.
constexpr TNameTable<int32_t, 12> kOps{{
    {"Disable", texture_op::Disable},
    {"SelectArg1", texture_op::SelectArg1},
    {"SelectArg2", texture_op::SelectArg2},
    {"Modulate", texture_op::Modulate},
    {"Modulate2x", texture_op::Modulate2x},
    {"Modulate4x", texture_op::Modulate4x},
    {"Add", texture_op::Add},
    {"AddSigned", texture_op::AddSigned},
    {"AddSigned2x", texture_op::AddSigned2x},
    {"Subtract", texture_op::Subtract},
    {"AddSmooth", texture_op::AddSmooth},
    {"BlendTextureAlpha", texture_op::BlendTextureAlpha},
}};
constexpr TNameTable<int32_t, 5> kArgs{{
    {"Diffuse", texture_arg::Diffuse},
    {"Current", texture_arg::Current},
    {"Texture", texture_arg::Texture},
    {"Factor", texture_arg::Factor},
    {"Specular", texture_arg::Specular},
}};
constexpr TNameTable<int32_t, 4> kAddress{{
    {"Wrap", texture_address::Wrap},
    {"Mirror", texture_address::Mirror},
    {"Clamp", texture_address::Clamp},
    {"Border", texture_address::Border},
}};
constexpr TNameTable<int32_t, 4> kFilters{{
    {"None", texture_filter::None},
    {"Point", texture_filter::Point},
    {"Linear", texture_filter::Linear},
    {"Anisotropic", texture_filter::Anisotropic},
}};

// An absent member gives Default, and JSON null gives -1 (no texture). A string must name a
// resource already known to the resource manager, and its index is returned.
int32_t TextureIndex(const TRenderer& Renderer, const TSourceObject& S, std::string_view Member, int32_t Default) {
  const TJsonValue* value = S.Member(Member);
  if (!value) return Default;
  if (value->IsNull()) return -1;
  const std::string& name = JsonString(*value, S.PathOf(Member));
  const int32_t index = Renderer.ResourceManager->FindByName(name);
  if (index < 0) throw EBuildError(S.PathOf(Member) + ": no texture \"" + name + "\"");
  return index;
}

// Starts from Stage, so every member the source does not set keeps its inherited value.
// TextureSlot is the exception: it is always reset to -1.
TMaterialStage ReadStage(const TRenderer& Renderer, const TSourceObject& S, TMaterialStage Stage) {
  Stage.Texture = TextureIndex(Renderer, S, "texture", Stage.Texture);
  Stage.TextureSlot = -1;
  Stage.ColorOp = Code(kOps, S, "colorOp", Stage.ColorOp);
  Stage.ColorArg1 = Code(kArgs, S, "colorArg1", Stage.ColorArg1);
  Stage.ColorArg2 = Code(kArgs, S, "colorArg2", Stage.ColorArg2);
  Stage.AlphaOp = Code(kOps, S, "alphaOp", Stage.AlphaOp);
  Stage.AlphaArg1 = Code(kArgs, S, "alphaArg1", Stage.AlphaArg1);
  Stage.AlphaArg2 = Code(kArgs, S, "alphaArg2", Stage.AlphaArg2);
  Stage.AddressMode = Code(kAddress, S, "address", Stage.AddressMode);
  Stage.ResultArg = Code(kArgs, S, "resultArg", Stage.ResultArg);
  Stage.MagFilter = Code(kFilters, S, "magFilter", Stage.MagFilter);
  Stage.MinFilter = Code(kFilters, S, "minFilter", Stage.MinFilter);
  Stage.MipFilter = Code(kFilters, S, "mipFilter", Stage.MipFilter);
  Stage.TexCoordIndex = S.Int("texCoordIndex", Stage.TexCoordIndex);
  return Stage;
}

}  // namespace

// Entries are handled in list order, and "like" is looked up among the materials the renderer
// already has. So an entry can copy only the renderer's own materials or materials defined above
// it.
void BuildMaterials(const TSourceObject& Source, TRenderer& Renderer) {
  const std::vector<TJsonValue>& entries = Source.Array("materials");
  for (size_t i = 0; i < entries.size(); ++i) {
    const TSourceObject entry(entries[i], Source.PathOf("materials") + "[" + std::to_string(i) + "]");
    const std::string& name = entry.RequiredText("name");
    // kMaxNameLength is the 31-character limit named in the message.
    if (name.size() > size_t(TMaterial::kMaxNameLength)) throw EBuildError(entry.PathOf("name") + ": longer than 31 characters");
    TMaterial* material = Renderer.FindMaterial(name);
    // Only "Default" may already exist. Each "Default" entry edits the renderer's own material
    // rather than adding another one.
    if (material && name != "Default") throw EBuildError(entry.PathOf("name") + ": \"" + name + "\" is defined twice");
    if (!material) material = Renderer.AddMaterial(std::make_unique<TMaterial>(name, &Renderer));
    // The model's colours, power and stages are copied first, and the entry's own members below
    // then override them.
    if (const TJsonValue* like = entry.Member("like")) {
      const std::string& model = JsonString(*like, entry.PathOf("like"));
      const TMaterial* earlier = Renderer.FindMaterial(model);
      if (!earlier) throw EBuildError(entry.PathOf("like") + ": no earlier material \"" + model + "\"");
      material->Ambient = earlier->Ambient;
      material->Diffuse = earlier->Diffuse;
      material->Specular = earlier->Specular;
      material->Power = earlier->Power;
      material->Stages = earlier->Stages;
    }
    ReadJsonMember(entry.Value(), "ambient", entry.Path(), material->Ambient, JsonColorValue);
    ReadJsonMember(entry.Value(), "diffuse", entry.Path(), material->Diffuse, JsonColorValue);
    ReadJsonMember(entry.Value(), "specular", entry.Path(), material->Specular, JsonColorValue);
    material->Power = entry.Number("power", material->Power);
    const std::vector<TJsonValue>& stages = entry.Array("stages");
    for (size_t s = 0; s < stages.size(); ++s) {
      // Stage s starts from the existing stage s (copied by "like" or already present) or else
      // from the default stage. Stages beyond the entry's list stay as they were.
      const TMaterialStage base = s < material->Stages.size() ? material->Stages[s] : kDefaultMaterialStage;
      material->SetStage(int32_t(s), ReadStage(Renderer, TSourceObject(stages[s], entry.PathOf("stages") + "[" + std::to_string(s) + "]"), base));
    }
    // The shorthand "texture" is read after the stages, so it wins over a texture given in the
    // first stage.
    material->Stages[0].Texture = TextureIndex(Renderer, entry, "texture", material->Stages[0].Texture);
  }
}
