// Scenes to and from their JSON form: renderer settings, TickLength, Gravity,
// lights and the root items, in the order of the scene file.
#include "engine/world/scene_json.h"

#include "engine/render/renderer.h"
#include "engine/world/item.h"
#include "engine/world/json_fields.h"
#include "engine/world/world.h"

namespace {

// The three attenuation factors are written together as one three-component vector. "enabled" is
// written as a number rather than a JSON boolean; JsonLight accepts either form, so the value
// reads back the same.
TJsonValue LightJson(const TLight& Light) {
  TJsonValue light = TJsonValue::Object();
  light.Set("kind", Light.Kind);
  light.Set("diffuse", ColorValueJson(Light.Diffuse));
  light.Set("specular", ColorValueJson(Light.Specular));
  light.Set("ambient", ColorValueJson(Light.Ambient));
  light.Set("position", Vector3Json(Light.Position));
  light.Set("reference", Vector3Json(Light.Reference));
  light.Set("direction", Vector3Json(Light.Direction));
  light.Set("range", TJsonValue::Single(Light.Range));
  light.Set("falloff", TJsonValue::Single(Light.Falloff));
  light.Set("attenuation", Vector3Json({Light.Attenuation0, Light.Attenuation1, Light.Attenuation2}));
  light.Set("theta", TJsonValue::Single(Light.Theta));
  light.Set("phi", TJsonValue::Single(Light.Phi));
  light.Set("enabled", double(Light.Enabled));
  return light;
}

// The light starts zeroed except Enabled, which starts at 1. So a JSON light with only "kind"
// gives an enabled light whose other fields are all zero.
TLight JsonLight(const TJsonValue& Value, const std::string& Path) {
  TLight light{};
  light.Enabled = 1;
  ReadJsonMember(Value, "kind", Path, light.Kind, JsonInt32);
  ReadJsonMember(Value, "diffuse", Path, light.Diffuse, JsonColorValue);
  ReadJsonMember(Value, "specular", Path, light.Specular, JsonColorValue);
  ReadJsonMember(Value, "ambient", Path, light.Ambient, JsonColorValue);
  ReadJsonMember(Value, "position", Path, light.Position, JsonVector3);
  ReadJsonMember(Value, "reference", Path, light.Reference, JsonVector3);
  ReadJsonMember(Value, "direction", Path, light.Direction, JsonVector3);
  ReadJsonMember(Value, "range", Path, light.Range, JsonSingle);
  ReadJsonMember(Value, "falloff", Path, light.Falloff, JsonSingle);
  // The vector is seeded from the current fields and copied back afterwards, so the three factors
  // keep their starting values when "attenuation" is absent, just as the other fields do.
  TVector3 attenuation{light.Attenuation0, light.Attenuation1, light.Attenuation2};
  ReadJsonMember(Value, "attenuation", Path, attenuation, JsonVector3);
  light.Attenuation0 = attenuation.X;
  light.Attenuation1 = attenuation.Y;
  light.Attenuation2 = attenuation.Z;
  ReadJsonMember(Value, "theta", Path, light.Theta, JsonSingle);
  ReadJsonMember(Value, "phi", Path, light.Phi, JsonSingle);
  // A boolean maps to 0 or 1. A number goes through JsonUInt32, which reports its errors at Path
  // plus ".enabled", for example "scene.lights[2].enabled".
  if (const TJsonValue* enabled = JsonMember(Value, "enabled", Path))
    light.Enabled = enabled->IsBoolean() ? uint32_t(enabled->Boolean()) : JsonUInt32(*enabled, Path + ".enabled");
  return light;
}

// The caller must ensure World.Renderer is set, since it is dereferenced without a check;
// SceneToJson only calls this when it is. Fog and clear settings are nested objects, matching the
// grouped SetFog and SetClearParams calls in ApplyRenderer.
TJsonValue RendererJson(const TWorld& World) {
  const TRenderer& r = *World.Renderer;
  TJsonValue renderer = TJsonValue::Object();
  TJsonValue& fog = renderer.Set("fog", TJsonValue::Object());
  fog.Set("mode", r.FogMode);
  fog.Set("color", ColorJson(r.FogColor));
  fog.Set("start", TJsonValue::Single(r.FogStart));
  fog.Set("end", TJsonValue::Single(r.FogEnd));
  // World.Ambient is in engine order. Swapping red and blue here, and again in ApplyRenderer,
  // gives back the same word, so a saved ambient colour reloads unchanged.
  renderer.Set("ambient", ColorJson(SwapRedBlue(World.Ambient)));
  renderer.Set("fillMode", r.FillMode);
  renderer.Set("shadeMode", r.ShadeMode);
  renderer.Set("specularMode", r.SpecularMode);
  TJsonValue& clear = renderer.Set("clear", TJsonValue::Object());
  clear.Set("target", r.ClearTarget);
  clear.Set("color", ColorJson(r.ClearColor));
  clear.Set("z", r.ClearZ);
  clear.Set("depth", TJsonValue::Single(r.ClearDepth));
  clear.Set("stencil", r.ClearStencil);
  clear.Set("stencilValue", r.ClearStencilValue);
  renderer.Set("near", TJsonValue::Single(r.View.Near));
  renderer.Set("far", TJsonValue::Single(r.View.Far));
  renderer.Set("fieldOfView", TJsonValue::Single(r.View.FieldOfView));
  renderer.Set("aspectFactor", TJsonValue::Single(r.View.AspectFactor));
  return renderer;
}

// The settings present in Value, applied through the same calls as LoadScene.
void ApplyRenderer(TWorld& World, const TJsonValue& Value, const std::string& Path) {
  // World.Renderer must be set; SceneFromJson checks this before calling. Each member is applied
  // only when it is present.
  TRenderer& r = *World.Renderer;
  if (const TJsonValue* fog = JsonMember(Value, "fog", Path)) {
    const std::string path = Path + ".fog";
    ReadJsonMember(*fog, "mode", path, r.FogMode, JsonInt32);
    ReadJsonMember(*fog, "color", path, r.FogColor, JsonColor);
    ReadJsonMember(*fog, "start", path, r.FogStart, JsonSingle);
    ReadJsonMember(*fog, "end", path, r.FogEnd, JsonSingle);
    // SetFog always gets all four values. A fog object holding only "end" still re-applies the
    // current mode, colour and start along with the new end.
    r.SetFog(r.FogMode, r.FogColor, r.FogStart, r.FogEnd);
  }
  if (const TJsonValue* ambient = JsonMember(Value, "ambient", Path)) {
    const uint32_t color = JsonColor(*ambient, Path + ".ambient");
    // The renderer takes the JSON word as written, while the world stores it with red and blue
    // swapped, mirroring RendererJson.
    r.SetAmbient(color);
    World.SetAmbient(SwapRedBlue(color));
  }
  // fillMode, like the view values below, is stored straight into the renderer's fields. shadeMode
  // and specularMode instead go through the renderer's setters.
  ReadJsonMember(Value, "fillMode", Path, r.FillMode, JsonInt32);
  if (const TJsonValue* shade = JsonMember(Value, "shadeMode", Path))
    r.SetShadeMode(JsonInt32(*shade, Path + ".shadeMode"));
  if (const TJsonValue* specular = JsonMember(Value, "specularMode", Path))
    r.SetSpecular(JsonInt32(*specular, Path + ".specularMode"));
  if (const TJsonValue* clear = JsonMember(Value, "clear", Path)) {
    const std::string path = Path + ".clear";
    // The locals start from the current clear settings, so absent members keep them and
    // SetClearParams receives a full set in one call. For example, {"z": false} re-applies the
    // current target, stencil, colour, depth and stencil value, with z off.
    bool target = r.ClearTarget, z = r.ClearZ, stencil = r.ClearStencil;
    uint32_t color = r.ClearColor;
    float depth = r.ClearDepth;
    int32_t stencilValue = r.ClearStencilValue;
    ReadJsonMember(*clear, "target", path, target, JsonBool);
    ReadJsonMember(*clear, "color", path, color, JsonColor);
    ReadJsonMember(*clear, "z", path, z, JsonBool);
    ReadJsonMember(*clear, "depth", path, depth, JsonSingle);
    ReadJsonMember(*clear, "stencil", path, stencil, JsonBool);
    ReadJsonMember(*clear, "stencilValue", path, stencilValue, JsonInt32);
    r.SetClearParams(target, z, stencil, color, depth, stencilValue);
  }
  ReadJsonMember(Value, "near", Path, r.View.Near, JsonSingle);
  ReadJsonMember(Value, "far", Path, r.View.Far, JsonSingle);
  ReadJsonMember(Value, "fieldOfView", Path, r.View.FieldOfView, JsonSingle);
  ReadJsonMember(Value, "aspectFactor", Path, r.View.AspectFactor, JsonSingle);
}

}  // namespace

TJsonValue SceneToJson(const TWorld& World) {
  TJsonValue scene = TJsonValue::Object();
  if (World.Renderer) scene.Set("renderer", RendererJson(World));
  scene.Set("tickLength", World.TickLength);
  scene.Set("gravity", Vector3Json(World.Gravity));
  TJsonValue& lights = scene.Set("lights", TJsonValue::Array());
  for (const TLight& light : World.Lights) lights.Append(LightJson(light));
  TJsonValue& items = scene.Set("items", TJsonValue::Array());
  for (const auto& item : World.RootItems)
    if (item && !(item->Flags & item_flag::NotSaved)) items.Append(ItemToJson(*item));
  return scene;
}

// The world is emptied before anything is read. A failure part-way through therefore leaves a
// cleared world plus whatever was built before the error. Only EJsonField is caught here; any
// other exception passes to the caller.
bool SceneFromJson(TWorld& World, const TJsonValue& Value, std::string& Error) {
  try {
    const std::string path = "scene";
    World.ClearWorld();
    // Initialize runs after the clear; it restarts Now, ProcessTime and StartTime and makes a
    // debug manager when none is set.
    World.Initialize();
    if (const TJsonValue* renderer = JsonMember(Value, "renderer", path)) {
      // A renderer member in the JSON is an error for a world without a renderer; it is not
      // silently ignored.
      if (!World.Renderer) throw EJsonField(path + ".renderer", "the world has no renderer");
      ApplyRenderer(World, *renderer, path + ".renderer");
    }
    ReadJsonMember(Value, "tickLength", path, World.TickLength, JsonInt32);
    ReadJsonMember(Value, "gravity", path, World.Gravity, JsonVector3);
    if (const TJsonValue* lights = JsonMember(Value, "lights", path)) {
      if (!lights->IsArray()) throw EJsonField(path + ".lights", "expected an array of lights");
      // The lights are cleared only when the member exists, so even an empty array removes every
      // light. When "lights" is absent, this function leaves the existing lights alone.
      World.ClearLights();
      for (size_t i = 0; i < lights->Elements().size(); ++i)
        World.AddLight(JsonLight(lights->Elements()[i], path + ".lights[" + std::to_string(i) + "]"));
    }
    if (const TJsonValue* items = JsonMember(Value, "items", path)) {
      if (!items->IsArray()) throw EJsonField(path + ".items", "expected an array of items");
      // Items are built and added one at a time in array order. When element 3 fails, elements 0
      // to 2 are already in the world, and the error names "scene.items[3]".
      for (size_t i = 0; i < items->Elements().size(); ++i)
        World.AddItem(BuildJsonItem(World, items->Elements()[i], path + ".items[" + std::to_string(i) + "]"));
    }
    return true;
  } catch (const EJsonField& error) {
    // The world is not rolled back; Error carries the exception's message, including the failing
    // path.
    Error = error.what();
    return false;
  }
}
