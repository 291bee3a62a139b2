// Device states in terms of OpenGL fixed-function state, brought up to date
// group by group before each draw; within a group only the values GL does not
// hold yet are sent. Device matrices are row-major for row
// vectors, which is exactly GL's column-major layout, so they load unchanged;
// the two conversions below are the only ones between the conventions.
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/gl_graphics_device.h"
#include "platform/gl/gl_texture_stage.h"

namespace {

// Converts an enumerator to uint32_t so it can be compared with the raw values the device state
// stores.
constexpr uint32_t U(auto value) { return static_cast<uint32_t>(value); }

// Product a·b in row-vector order: a vector multiplied by the result is transformed by a first and
// then by b, so Multiply(World, View) applies the world matrix before the view.
TDeviceMatrix Multiply(const TDeviceMatrix& a, const TDeviceMatrix& b) {
  // Every entry must start at zero because the inner loop adds into it with +=.
  TDeviceMatrix product{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) product.M[r][c] += a.M[r][k] * b.M[k][c];
  return product;
}

// Device view space looks down +z; GL eye space looks down -z. Modelview
// matrices end with this mirror so that eye space is GL's own (viewer
// direction, reflection maps and light positions as GL expects them).
TDeviceMatrix ToEyeSpace(TDeviceMatrix m) {
  // With row vectors the output z is the dot product of the vector with column 2, so negating that
  // column in every row mirrors z. For example, a point 5 units in front of the viewer goes from z
  // = 5 to z = -5.
  for (auto& row : m.M) row[2] = -row[2];
  return m;
}

// Projection for GL eye space: undo the mirror, apply the device projection,
// then map clip depth 0..w to GL's -w..w (z' = 2z - w).
TDeviceMatrix ToGLProjection(const TDeviceMatrix& projection) {
  TDeviceMatrix m = projection;
  // Input z is GL eye-space z, which the modelview has mirrored. Negating row 2, which holds input
  // z's coefficients, cancels that mirror before the device projection acts.
  for (float& value : m.M[2]) value = -value;
  // Rewrites clip z as 2z - w. With w = 1, a device depth of 0 becomes -1 and a depth of 1 becomes
  // 1.
  for (auto& row : m.M) row[2] = 2 * row[2] - row[3];
  return m;
}

// Pre-transformed vertices are in back-buffer pixels with y down and pixel
// centres on whole numbers; GL's are on halves, with y up.
TDeviceMatrix ScreenProjection(const TDeviceViewport& viewport) {
  // The viewport size is clamped to at least 1, so a zero-sized viewport cannot cause a division
  // by zero below.
  float width = static_cast<float>(std::max(viewport.Width, 1u));
  float height = static_cast<float>(std::max(viewport.Height, 1u));
  TDeviceMatrix m{};
  m.M[0][0] = 2 / width;
  // The +0.5 moves whole-number pixel centres onto GL's half-pixel centres. With X = 0 and width
  // 640, pixel x = 0 maps to -1 + 1/640, the centre of the first column.
  m.M[3][0] = 2 * (0.5f - static_cast<float>(viewport.X)) / width - 1;
  // The negative scale flips y. Together with the offset on the next line, pixel y = Y maps to 1 -
  // 1/height, the centre of the top row of the viewport.
  m.M[1][1] = -2 / height;
  m.M[3][1] = 2 * (static_cast<float>(viewport.Y + viewport.Height) - 0.5f) / height - 1;
  // Maps the pre-transformed depth range 0..1 to -1..1 through z' = 2z - 1. Clip w stays 1, so
  // there is no perspective divide.
  m.M[2][2] = 2;
  m.M[3][2] = -1;
  m.M[3][3] = 1;
  return m;
}

// Unrecognised values fall back to GL_ALWAYS, and so does Always itself.
GLenum CompareFor(uint32_t compare) {
  switch (static_cast<TCompare>(compare)) {
    case TCompare::Never: return GL_NEVER;
    case TCompare::Less: return GL_LESS;
    case TCompare::Equal: return GL_EQUAL;
    case TCompare::LessEqual: return GL_LEQUAL;
    case TCompare::Greater: return GL_GREATER;
    case TCompare::NotEqual: return GL_NOTEQUAL;
    case TCompare::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// One falls to the default, as do unknown values. BothSrcAlpha and BothInvSrcAlpha never reach
// this function, because ApplyBlend rewrites them first.
GLenum BlendFactorFor(uint32_t blend) {
  switch (static_cast<TBlend>(blend)) {
    case TBlend::Zero: return GL_ZERO;
    case TBlend::SrcColor: return GL_SRC_COLOR;
    case TBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case TBlend::SrcAlpha: return GL_SRC_ALPHA;
    case TBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case TBlend::DestAlpha: return GL_DST_ALPHA;
    case TBlend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case TBlend::DestColor: return GL_DST_COLOR;
    case TBlend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case TBlend::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum BlendEquationFor(uint32_t op) {
  switch (static_cast<TBlendOp>(op)) {
    case TBlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case TBlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case TBlendOp::Min: return GL_MIN;
    case TBlendOp::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The saturating device operations map to GL_INCR and GL_DECR, which clamp. The plain Incr and
// Decr map to GL's wrapping variants.
GLenum StencilOpFor(uint32_t op) {
  switch (static_cast<TStencilOp>(op)) {
    case TStencilOp::Zero: return GL_ZERO;
    case TStencilOp::Replace: return GL_REPLACE;
    case TStencilOp::IncrSat: return GL_INCR;
    case TStencilOp::DecrSat: return GL_DECR;
    case TStencilOp::Invert: return GL_INVERT;
    case TStencilOp::Incr: return GL_INCR_WRAP;
    case TStencilOp::Decr: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

TGLColor GLColor(const TDeviceColor& color) { return {color.R, color.G, color.B, color.A}; }

void SetLightColor(GLenum light, GLenum property, const TDeviceColor& color) {
  glLightfv(light, property, GLColor(color).data());
}

// GL transforms GL_POSITION and GL_SPOT_DIRECTION by the modelview matrix current at the time of
// the call. Callers must therefore load the view matrix first.
void SendLight(GLenum id, const TDeviceLight& light) {
  SetLightColor(id, GL_DIFFUSE, light.Diffuse);
  SetLightColor(id, GL_SPECULAR, light.Specular);
  SetLightColor(id, GL_AMBIENT, light.Ambient);
  bool directional = light.Kind == TDeviceLightKind::Directional;
  // A point or spot light gets w = 1 so GL treats it as positional. A directional light is
  // rewritten below to w = 0, which GL treats as a direction.
  GLfloat position[4] = {light.Position.X, light.Position.Y, light.Position.Z, 1};
  if (directional) {
    position[0] = -light.Direction.X;  // GL wants the direction towards the light
    position[1] = -light.Direction.Y;
    position[2] = -light.Direction.Z;
    position[3] = 0;
  }
  glLightfv(id, GL_POSITION, position);
  // GL divides by k0 + k1·d + k2·d². When all three factors are zero, or the light is directional,
  // GL receives 1, 0, 0 instead, which means no attenuation.
  bool attenuated = !directional && (light.Attenuation0 != 0 || light.Attenuation1 != 0 || light.Attenuation2 != 0);
  glLightf(id, GL_CONSTANT_ATTENUATION, attenuated ? light.Attenuation0 : 1.0f);
  glLightf(id, GL_LINEAR_ATTENUATION, attenuated ? light.Attenuation1 : 0.0f);
  glLightf(id, GL_QUADRATIC_ATTENUATION, attenuated ? light.Attenuation2 : 0.0f);
  if (light.Kind == TDeviceLightKind::Spot) {
    GLfloat direction[3] = {light.Direction.X, light.Direction.Y, light.Direction.Z};
    glLightfv(id, GL_SPOT_DIRECTION, direction);
    // Phi is the full cone angle in radians, while GL wants the half-angle in degrees (57.29578
    // degrees per radian), clamped to GL's 0..90 range. For example, Phi = 1 gives about 28.6
    // degrees.
    glLightf(id, GL_SPOT_CUTOFF, std::clamp(light.Phi * 0.5f * 57.29578f, 0.0f, 90.0f));
    // GL accepts spot exponents only in 0..128.
    glLightf(id, GL_SPOT_EXPONENT, std::clamp(light.Falloff, 0.0f, 128.0f));
  } else {
    // 180 is GL's value for a non-spot light, and it must be restored when a light stops being a
    // spot.
    glLightf(id, GL_SPOT_CUTOFF, 180.0f);
  }
}

}  // namespace

// Sets the states that never change while a context lives. Start calls it after the cache has been
// forgotten.
void TGLGraphicsDevice::ApplyFixedState() {
  glFrontFace(GL_CW);  // the device's front faces wind clockwise on screen
  // Keeps the lit specular term apart so it is added after texturing.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  // Texture uploads use tightly packed rows, so rows of any byte width need no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Scissoring stays off for draws; only Clear turns it on, for the duration of glClear.
  Sent.Switch(GL_SCISSOR_TEST, false);
  // Flat shading takes its colour from a primitive's first vertex. This is set only when the
  // driver offers the entry point.
  if (Gl.ProvokingVertex) Gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  ActiveUnits = MaxTextureStages;  // the next stage update switches every unit
}

// Runs before every draw. Groups go out in a fixed order, and ApplyMatrices comes last because
// ApplyLights leaves the view matrix in the modelview.
void TGLGraphicsDevice::FlushStates(TVertexPath path, const TVertexLayout& layout) {
  // Fog, lighting and the matrices all depend on the vertex path and layout; for instance, the
  // Screen path turns off fog and lighting and uses a pixel projection. A change of path or vertex
  // format therefore redoes those groups.
  if (path != LastPath || State.VertexFormat != LastVertexFormat) {
    Dirty |= DirtyFog | DirtyLighting | DirtyMatrices;
    LastPath = path;
    LastVertexFormat = State.VertexFormat;
  }
  if (!Dirty) return;
  if (Dirty & DirtyViewport) ApplyViewport();
  if (Dirty & DirtyBlend) ApplyBlend();
  if (Dirty & DirtyAlphaTest) ApplyAlphaTest();
  if (Dirty & DirtyDepth) ApplyDepth();
  if (Dirty & DirtyCull) ApplyCull();
  if (Dirty & DirtyRaster) ApplyRaster();
  if (Dirty & DirtyFog) ApplyFog(path);
  if (Dirty & DirtyLights) ApplyLights();
  if (Dirty & DirtyLighting) ApplyLighting(path, layout);
  if (Dirty & DirtyStages) ApplyStages();
  if (Dirty & DirtyMatrices) ApplyMatrices(path);
  // Clears every bit, including the DirtyMatrices bit that ApplyLights sets, which ApplyMatrices
  // has already handled.
  Dirty = 0;
}

void TGLGraphicsDevice::ApplyViewport() {
  const TDeviceViewport& viewport = State.Viewport;
  // GL's window origin is bottom-left. With a back buffer 600 high and a viewport at Y = 100 with
  // Height = 200, GL's y is 600 - 300 = 300.
  GLint y = static_cast<GLint>(BackBufferHeight) - static_cast<GLint>(viewport.Y + viewport.Height);
  std::array<GLint, 4> box = {static_cast<GLint>(viewport.X), y, static_cast<GLint>(viewport.Width),
                              static_cast<GLint>(viewport.Height)};
  if (Sent.Viewport.Changes(box)) glViewport(box[0], box[1], box[2], box[3]);
  // The scissor box tracks the viewport so that Clear, which enables the scissor test, clears only
  // the viewport.
  if (Sent.Scissor.Changes(box)) glScissor(box[0], box[1], box[2], box[3]);
  if (Sent.DepthRange.Changes({viewport.MinZ, viewport.MaxZ})) glDepthRange(viewport.MinZ, viewport.MaxZ);
  // Clear can call this function on its own, so it clears its own bit.
  Dirty &= ~DirtyViewport;
}

void TGLGraphicsDevice::ApplyBlend() {
  bool on = State.Get(TRenderState::AlphaBlendEnable) != 0;
  Sent.Switch(GL_BLEND, on);
  // While blending is off, the factors and equation are left as they were. Any later change to the
  // blend states dirties this group again.
  if (!on) return;
  uint32_t source = State.Get(TRenderState::SrcBlend);
  uint32_t destination = State.Get(TRenderState::DestBlend);
  // The two combined modes set both factors at once and override whatever DestBlend holds.
  if (source == U(TBlend::BothSrcAlpha)) {
    source = U(TBlend::SrcAlpha);
    destination = U(TBlend::InvSrcAlpha);
  } else if (source == U(TBlend::BothInvSrcAlpha)) {
    source = U(TBlend::InvSrcAlpha);
    destination = U(TBlend::SrcAlpha);
  }
  std::array<GLenum, 2> factors = {BlendFactorFor(source), BlendFactorFor(destination)};
  if (Sent.BlendFunc.Changes(factors)) glBlendFunc(factors[0], factors[1]);
  GLenum equation = BlendEquationFor(State.Get(TRenderState::BlendOp));
  if (Sent.BlendEquation.Changes(equation)) Gl.BlendEquation(equation);
}

void TGLGraphicsDevice::ApplyAlphaTest() {
  Sent.Switch(GL_ALPHA_TEST, State.Get(TRenderState::AlphaTestEnable) != 0);
  // Only the low 8 bits of AlphaRef are used, scaled to 0..1. For example, 128 becomes about
  // 0.502.
  float reference = static_cast<float>(std::min(State.Get(TRenderState::AlphaRef) & 0xFF, 255u)) / 255.0f;
  TGLStateCache::TAlphaFunc function = {CompareFor(State.Get(TRenderState::AlphaFunc)), reference};
  if (Sent.AlphaFunc.Changes(function)) glAlphaFunc(function.Function, function.Reference);
}

void TGLGraphicsDevice::ApplyDepth() {
  // Any ZEnable value other than Off enables the depth test.
  Sent.Switch(GL_DEPTH_TEST, State.Get(TRenderState::ZEnable) != U(TZBufferKind::Off));
  GLenum function = CompareFor(State.Get(TRenderState::ZFunc));
  if (Sent.DepthFunc.Changes(function)) glDepthFunc(function);
  GLboolean write = State.Get(TRenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE;
  // The depth-mask cache is shared with SendDepthMask, which Clear uses to force writing on.
  if (Sent.DepthMask.Changes(write)) glDepthMask(write);
}

void TGLGraphicsDevice::ApplyCull() {
  // With clockwise front faces, culling counter-clockwise faces culls GL's back faces.
  uint32_t cull = State.Get(TRenderState::CullMode);
  // CullMode None, or any value other than the two winding modes, turns culling off. The face is
  // still sent in that case, but it has no effect until culling is enabled.
  Sent.Switch(GL_CULL_FACE, cull == U(TCull::Clockwise) || cull == U(TCull::CounterClockwise));
  // Culling Clockwise removes the clockwise faces, which are GL's front faces under
  // glFrontFace(GL_CW).
  GLenum face = cull == U(TCull::Clockwise) ? GL_FRONT : GL_BACK;
  if (Sent.CullFace.Changes(face)) glCullFace(face);
}

// Every render state that SetRenderState does not route to another group dirties this one, so all
// such states are re-sent here.
void TGLGraphicsDevice::ApplyRaster() {
  uint32_t fill = State.Get(TRenderState::FillMode);
  GLenum polygons = fill == U(TFillMode::Point) ? GL_POINT : fill == U(TFillMode::Wireframe) ? GL_LINE : GL_FILL;
  if (Sent.PolygonMode.Changes(polygons)) glPolygonMode(GL_FRONT_AND_BACK, polygons);
  GLenum shading = State.Get(TRenderState::ShadeMode) == U(TShadeMode::Flat) ? GL_FLAT : GL_SMOOTH;
  if (Sent.ShadeModel.Changes(shading)) glShadeModel(shading);
  Sent.Switch(GL_DITHER, State.Get(TRenderState::DitherEnable) != 0);
  uint32_t write = State.Get(TRenderState::ColorWriteEnable);
  // Routed through SendColorMask so that Clear, which forces all channels on, and this function
  // keep one cache.
  SendColorMask({(write & ColorWrite::Red) != 0, (write & ColorWrite::Green) != 0, (write & ColorWrite::Blue) != 0,
                 (write & ColorWrite::Alpha) != 0});
  // The point size is stored as the bit pattern of a float and is raised to at least 1.
  GLfloat pointSize = std::max(BitsFloat(State.Get(TRenderState::PointSize)), 1.0f);
  if (Sent.PointSize.Changes(pointSize)) glPointSize(pointSize);
  Sent.Switch(GL_STENCIL_TEST, State.Get(TRenderState::StencilEnable) != 0);
  TGLStateCache::TStencilFunc stencil = {CompareFor(State.Get(TRenderState::StencilFunc)),
                                         static_cast<GLint>(State.Get(TRenderState::StencilRef)),
                                         State.Get(TRenderState::StencilMask)};
  if (Sent.StencilFunc.Changes(stencil)) glStencilFunc(stencil.Function, stencil.Reference, stencil.Mask);
  std::array<GLenum, 3> operations = {StencilOpFor(State.Get(TRenderState::StencilFail)),
                                      StencilOpFor(State.Get(TRenderState::StencilZFail)),
                                      StencilOpFor(State.Get(TRenderState::StencilPass))};
  if (Sent.StencilOp.Changes(operations)) glStencilOp(operations[0], operations[1], operations[2]);
  SendStencilMask(State.Get(TRenderState::StencilWriteMask));
}

// The following three helpers are the only paths for the write masks, so the cache matches what GL
// holds whether Clear or a draw changed it.
void TGLGraphicsDevice::SendColorMask(const std::array<GLboolean, 4>& mask) {
  if (Sent.ColorMask.Changes(mask)) glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

void TGLGraphicsDevice::SendDepthMask(GLboolean mask) {
  if (Sent.DepthMask.Changes(mask)) glDepthMask(mask);
}

void TGLGraphicsDevice::SendStencilMask(GLuint mask) {
  if (Sent.StencilMask.Changes(mask)) glStencilMask(mask);
}

void TGLGraphicsDevice::ApplyFog(TVertexPath path) {
  uint32_t table = State.Get(TRenderState::FogTableMode);
  // A table fog mode takes precedence over the vertex fog mode.
  uint32_t mode = table != U(TFogMode::None) ? table : State.Get(TRenderState::FogVertexMode);
  // Pre-transformed (Screen) vertices are never fogged.
  bool on = State.Get(TRenderState::FogEnable) && mode != U(TFogMode::None) && path != TVertexPath::Screen;
  Sent.Switch(GL_FOG, on);
  if (!on) return;
  GLint equation = mode == U(TFogMode::Exp) ? GL_EXP : mode == U(TFogMode::Exp2) ? GL_EXP2 : GL_LINEAR;
  if (Sent.FogMode.Changes(equation)) glFogi(GL_FOG_MODE, equation);
  // Fog values are stored as float bit patterns. They are cached per parameter name, so start, end
  // and density are each sent only when their own value changes.
  auto sendValue = [this](GLenum name, TRenderState state) {
    GLfloat value = BitsFloat(State.Get(state));
    if (Sent.FogValues.Changes(name, value)) glFogf(name, value);
  };
  sendValue(GL_FOG_START, TRenderState::FogStart);
  sendValue(GL_FOG_END, TRenderState::FogEnd);
  sendValue(GL_FOG_DENSITY, TRenderState::FogDensity);
  TGLColor color = UnpackArgb(State.Get(TRenderState::FogColor));
  if (Sent.FogColor.Changes(color)) glFogfv(GL_FOG_COLOR, color.data());
  // Table fog asks for per-pixel quality; vertex fog asks for the fast path.
  GLenum quality = table != U(TFogMode::None) ? GL_NICEST : GL_FASTEST;
  if (Sent.FogHint.Changes(quality)) glHint(GL_FOG_HINT, quality);
}

// The cache for each light holds both the light and the view, so a change of view re-sends every
// enabled light's position and direction.
void TGLGraphicsDevice::ApplyLights() {
  // Light positions and directions are world space: specify them through the view.
  TDeviceMatrix view = ToEyeSpace(State.View);
  for (uint32_t i = 0; i < MaxDeviceLights; ++i) {
    GLenum id = GL_LIGHT0 + i;
    Sent.Switch(id, State.LightEnabled[i]);
    // A disabled light is only switched off; its values are sent once it is enabled and differs
    // from what GL last received.
    if (!State.LightEnabled[i] || !Sent.Lights[i].Changes({State.Lights[i], view})) continue;
    Sent.LoadMatrix(GL_MODELVIEW, view);
    SendLight(id, State.Lights[i]);
  }
  // The modelview may now hold the bare view matrix, so the matrices must be loaded again before
  // drawing.
  Dirty |= DirtyMatrices;
}

void TGLGraphicsDevice::ApplyLighting(TVertexPath path, const TVertexLayout& layout) {
  // Pre-transformed vertices are never lit, whatever the Lighting state says.
  bool lit = State.Get(TRenderState::Lighting) && path != TVertexPath::Screen;
  Sent.Switch(GL_LIGHTING, lit);
  TGLColor ambient = UnpackArgb(State.Get(TRenderState::Ambient));
  if (Sent.LightModelAmbient.Changes(ambient)) glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  GLint localViewer = State.Get(TRenderState::LocalViewer) ? GL_TRUE : GL_FALSE;
  if (Sent.LightModelLocalViewer.Changes(localViewer)) glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer);
  Sent.Switch(GL_NORMALIZE, State.Get(TRenderState::NormalizeNormals) != 0);

  GLenum tracked = 0;
  // Material colour tracking needs lighting on, a diffuse colour in the vertex and ColorVertex on.
  // Only one GL property can be tracked, so diffuse wins over ambient, and ambient over emissive.
  // For example, diffuse and emissive both taken from the vertex tracks only diffuse.
  if (lit && layout.DiffuseOffset >= 0 && State.Get(TRenderState::ColorVertex)) {
    auto fromVertex = [this](TRenderState source) { return State.Get(source) == U(TMaterialSource::Color1); };
    bool diffuse = fromVertex(TRenderState::DiffuseMaterialSource);
    bool ambientToo = fromVertex(TRenderState::AmbientMaterialSource);
    tracked = diffuse && ambientToo                                    ? GL_AMBIENT_AND_DIFFUSE
              : diffuse                                                ? GL_DIFFUSE
              : ambientToo                                             ? GL_AMBIENT
              : fromVertex(TRenderState::EmissiveMaterialSource) ? GL_EMISSION
                                                                       : 0;
  }
  // A tracked colour follows the vertex colours, so GL's value of it is not
  // known once tracking is on; it is sent again when tracking stops.
  auto isTracked = [tracked](GLenum property) {
    bool both = tracked == GL_AMBIENT_AND_DIFFUSE && (property == GL_AMBIENT || property == GL_DIFFUSE);
    return tracked == property || both;
  };
  // GL_COLOR_MATERIAL is turned off before glColorMaterial changes the tracked property, and
  // turned back on below only after the untracked colours have been sent.
  if (Sent.ColorTracking.Changes(tracked)) {
    Sent.Switch(GL_COLOR_MATERIAL, false);
    if (tracked) glColorMaterial(GL_FRONT_AND_BACK, tracked);
  }
  bool specular = State.Get(TRenderState::SpecularEnable) != 0;
  const TDeviceMaterial& material = State.Material;
  const std::pair<GLenum, TDeviceColor> colors[] = {{GL_AMBIENT, material.Ambient},
                                                    {GL_DIFFUSE, material.Diffuse},
                                                    {GL_SPECULAR, specular ? material.Specular : TDeviceColor{}},
                                                    {GL_EMISSION, material.Emissive}};
  for (const auto& [property, color] : colors) {
    if (isTracked(property)) {
      Sent.MaterialColors.Forget(property);
    } else if (TGLColor rgba = GLColor(color); Sent.MaterialColors.Changes(property, rgba)) {
      glMaterialfv(GL_FRONT_AND_BACK, property, rgba.data());
    }
  }
  // GL accepts shininess only in 0..128.
  GLfloat shininess = std::clamp(material.Power, 0.0f, 128.0f);
  if (Sent.Shininess.Changes(shininess)) glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  if (tracked) Sent.Switch(GL_COLOR_MATERIAL, true);
  // Lit vertices already get a separate specular term from lighting. Only unlit vertices that
  // carry a specular colour need the colour sum, and only when specular is enabled.
  Sent.Switch(GL_COLOR_SUM, !lit && specular && layout.SpecularOffset >= 0);
}

void TGLGraphicsDevice::ApplyStages() {
  uint32_t count = 0;
  // Active stages are the leading ones whose ColorOp is above Disable; the first disabled stage
  // ends the chain.
  while (count < MaxTextureStages && State.Stages[count][U(TTextureStageState::ColorOp)] > U(TTextureOp::Disable))
    ++count;
  uint32_t factor = State.Get(TRenderState::TextureFactor);
  // Also visits units that were active last time but no longer are, so they are switched off.
  // After ApplyFixedState, that is every unit.
  for (uint32_t unit = 0; unit < std::max(count, ActiveUnits); ++unit) {
    if (unit >= count) {
      Sent.UnitSwitch(unit, GL_TEXTURE_2D, false);
      ApplyTexCoordGeneration(Sent, unit, TexCoordGen::PassThrough);
      continue;
    }
    const TStageStates& stage = State.Stages[unit];
    Sent.UnitSwitch(unit, GL_TEXTURE_2D, true);
    const TDeviceTexture* texture = Resource.FindTexture(State.Textures[unit]);
    if (texture && texture->Native) {
      Sent.BindTexture(unit, texture->Native);
      ApplyTextureSampling(Sent, unit, stage, static_cast<uint32_t>(texture->Levels.size()));
    } else {
      // A stage without a texture, or whose texture has no GL object, samples the 1×1 white
      // texture, so its combiner reads white.
      Sent.BindTexture(unit, WhiteTexture);
    }
    ApplyTextureCombiner(Sent, unit, stage, factor);
    ApplyTexCoordGeneration(Sent, unit, stage[U(TTextureStageState::TexCoordIndex)]);
  }
  ActiveUnits = count;
}

// Always loads both matrices, replacing the view that ApplyLights may have left in the modelview.
void TGLGraphicsDevice::ApplyMatrices(TVertexPath path) {
  TDeviceMatrix projection, modelview;
  if (path == TVertexPath::Screen) {
    // Screen vertices are already in pixels, so only the pixel-to-clip mapping is needed.
    projection = ScreenProjection(State.Viewport);
    modelview = TDeviceMatrix::Identity();
  } else {
    projection = ToGLProjection(State.Projection);
    // Blended vertices arrive in world space.
    modelview = ToEyeSpace(path == TVertexPath::Blend ? State.View : Multiply(State.World[0], State.View));
  }
  Sent.LoadMatrix(GL_PROJECTION, projection);
  Sent.LoadMatrix(GL_MODELVIEW, modelview);
}
