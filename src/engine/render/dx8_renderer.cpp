// TDX8Renderer: construction, view transforms, render states, lights,
// materials, passes and drawing.
#include "engine/render/dx8_renderer.h"

#include <algorithm>

#include "basics/assertion.h"
#include "engine/render/dx8_render_streams.h"
#include "engine/render/dx8_translation.h"
#include "engine/render/material.h"

namespace {

// Device codes of the primitive kinds; kinds 6..8 draw as fans.
constexpr std::array<int32_t, primitive_kind::Count> kPrimitiveCodes = {1, 2, 3, 4, 5, 6, 6, 6, 6};

// Copies element by element, so matrix[row][column] lands in M[row][column] with no transpose.
TDeviceMatrix DeviceMatrix(const TMatrix4& matrix) {
  TDeviceMatrix device;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) device.M[row][column] = matrix[row][column];
  return device;
}

}  // namespace

TDX8Renderer::TDX8Renderer(TResourceManager* resourceManager, TCommandQueue* commandQueue,
                           std::unique_ptr<TGraphicsSystem> system, TWindowSystem& clock)
    : TRenderer(resourceManager, commandQueue), System_(std::move(system)), Clock_(clock) {
  // Runs before the early return, so both state caches start out all kUnsent even when no graphics
  // system was given.
  ForgetSentStates();
  // Without a graphics system, PrimitiveTypes, RendererState and Streams stay as the base left
  // them.
  if (!System_) return;
  PrimitiveTypes = kPrimitiveCodes;
  RendererState = renderer_state::NoDevice;
  Streams = std::make_unique<TDX8RenderStreams>(this);
}

TDX8Renderer::~TDX8Renderer() {
  // The device is released while Streams still exists; only then are the streams destroyed.
  ReleaseDevice();
  Streams.reset();
}

bool TDX8Renderer::CanDraw() const {
  // States other than Running and DeviceReady skip drawing, clearing, view and light sends, even
  // when a device object exists.
  return Device_ && (RendererState == renderer_state::Running || RendererState == renderer_state::DeviceReady);
}

bool TDX8Renderer::SetState(TRenderState state, uint32_t value) {
  if (!Device_) return false;
  const uint32_t index = uint32_t(state);
  // A cache hit returns true without a device call. Example: setting ZWriteEnable to 1 twice sends
  // it once. A value equal to kUnsent is always sent, because it cannot be told apart from the
  // unsent mark. States at or past RenderStateCount are never cached.
  if (index < RenderStateCount && SentStates_[index] == value && value != kUnsent) return true;
  const bool sent = Succeeded(Device_->SetRenderState(state, value));
  // A failed send stores kUnsent, so the next call with the same value tries again instead of
  // being skipped.
  if (index < RenderStateCount) SentStates_[index] = sent ? value : kUnsent;
  return sent;
}

void TDX8Renderer::SetStageState(int32_t stage, TTextureStageState state, uint32_t value) {
  // Negative stages are ignored. Stages at or past MaxTextureStages are still sent, only without
  // caching, and the result of the send is dropped.
  if (!Device_ || stage < 0) return;
  const uint32_t index = uint32_t(state);
  const bool cached = uint32_t(stage) < MaxTextureStages && index < TextureStageStateCount;
  if (cached && SentStageStates_[size_t(stage)][index] == value && value != kUnsent) return;
  const bool sent = Succeeded(Device_->SetTextureStageState(uint32_t(stage), state, value));
  if (cached) SentStageStates_[size_t(stage)][index] = sent ? value : kUnsent;
}

void TDX8Renderer::ForgetSentStates() {
  SentStates_.fill(kUnsent);
  for (auto& stage : SentStageStates_) stage.fill(kUnsent);
}

void TDX8Renderer::BeginScene() {
  if (Device_) Device_->BeginScene();
}

void TDX8Renderer::EndScene() {
  if (Device_) Device_->EndScene();
}

// ---- View ----

void TDX8Renderer::SetProjection(float fieldOfView, float aspect, float nearClip, float farClip) {
  TRenderer::SetProjection(fieldOfView, aspect, nearClip, farClip);
  // The projection goes to any existing device, even when CanDraw is false, unlike the view matrix
  // below.
  if (Device_) Device_->SetTransform(TTransformKind::Projection, DeviceMatrix(ProjectionMatrix));
}

void TDX8Renderer::SetViewMatrix(const TMatrix4& matrix) {
  TRenderer::SetViewMatrix(matrix);
  if (CanDraw()) Device_->SetTransform(TTransformKind::View, DeviceMatrix(ViewMatrix));
}

void TDX8Renderer::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minZ, float maxZ) {
  TRenderer::SetViewport(x, y, width, height, minZ, maxZ);
  // The base keeps the viewport even when a negative value keeps it from reaching the device.
  if (!Device_ || x < 0 || y < 0 || width < 0 || height < 0) return;
  Device_->SetViewport({uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height), minZ, maxZ});
}

// ---- Formats and streams ----

uint32_t TDX8Renderer::VertexFormatCode(TVertexFormat format) { return dx8::VertexFormatCode(format); }

int32_t TDX8Renderer::FormatBits(uint32_t deviceFormat) { return dx8::FormatBits(deviceFormat); }

void TDX8Renderer::SelectStream(int32_t stream) {
  auto* streams = static_cast<TDX8RenderStreams*>(Streams.get());
  // Indices outside Count() are ignored and leave Current unchanged.
  if (!Device_ || !streams || stream < 0 || stream >= streams->Count()) return;
  // Set before binding, so the following DrawMesh takes its index buffer from this stream.
  streams->Current = stream;
  const TStreamInfo& info = streams->Items[size_t(stream)];
  const TVertexFormat format = info.VertexFormat;
  Device_->SetStreamSource(0, streams->VertexBuffer(stream), uint32_t(info.Stride));
  Device_->SetVertexFormat(VertexFormatCode(format));
  // Lighting follows the vertex format: it is on only when vertices carry normals.
  SetLighting((format & vfNormal) != 0);
  SetState(TRenderState::VertexBlend, VertexWeights(format));
  const bool diffuse = (format & vfDiffuse) != 0;
  // With per-vertex diffuse color, the diffuse term comes from the first vertex color; otherwise
  // it comes from the material. Specular likewise comes from the second vertex color when the
  // vertex format has vfSpecular.
  SetState(TRenderState::ColorVertex, diffuse);
  SetState(TRenderState::DiffuseMaterialSource,
           uint32_t(diffuse ? TMaterialSource::Color1 : TMaterialSource::Material));
  SetState(TRenderState::SpecularMaterialSource,
           uint32_t(format & vfSpecular ? TMaterialSource::Color2 : TMaterialSource::Material));
}

// ---- States ----

void TDX8Renderer::SetBlend(int32_t src, int32_t dest) {
  // One/Zero makes the source replace the destination, so blending is simply switched off.
  // SrcBlend and DestBlend keep their earlier values.
  if (src == blend_factor::One && dest == blend_factor::Zero) {
    SetState(TRenderState::AlphaBlendEnable, false);
    return;
  }
  SetState(TRenderState::AlphaBlendEnable, true);
  SetState(TRenderState::SrcBlend, uint32_t(dx8::Blend(src)));
  SetState(TRenderState::DestBlend, uint32_t(dx8::Blend(dest)));
}

void TDX8Renderer::SetBlendOp(int32_t op) { SetState(TRenderState::BlendOp, uint32_t(dx8::BlendOp(op))); }

void TDX8Renderer::SetFog(int32_t mode, uint32_t color, float start, float end) {
  // The fields are stored before the device check so they outlive a missing device. ApplyPass
  // reads FogMode later.
  FogMode = mode;
  FogColor = color;
  FogStart = start;
  FogEnd = end;
  if (!Device_) return;
  if (mode == fog_mode::Off) {
    SetState(TRenderState::FogEnable, false);
    return;
  }
  SetState(TRenderState::FogEnable, true);
  SetState(TRenderState::FogColor, color);
  const uint32_t linear = uint32_t(TFogMode::Linear), none = uint32_t(TFogMode::None);
  // Table mode sends vertex fog None and table fog Linear; every other mode sends the reverse.
  // Only LinearRange enables range fog.
  SetState(TRenderState::FogVertexMode, mode == fog_mode::Table ? none : linear);
  SetState(TRenderState::RangeFogEnable, mode == fog_mode::LinearRange);
  SetState(TRenderState::FogTableMode, mode == fog_mode::Table ? linear : none);
  // Start and end go to the device as the raw bit patterns of the floats.
  SetState(TRenderState::FogStart, FloatBits(start));
  SetState(TRenderState::FogEnd, FloatBits(end));
}

void TDX8Renderer::SetCullMode(int32_t mode) { SetState(TRenderState::CullMode, uint32_t(dx8::Cull(mode))); }

void TDX8Renderer::SetZWrite(bool enable) { SetState(TRenderState::ZWriteEnable, enable); }

void TDX8Renderer::SetZTest(bool enable, int32_t func) {
  SetState(TRenderState::ZEnable, enable);
  // ZFunc is sent even when the test is disabled.
  SetState(TRenderState::ZFunc, uint32_t(dx8::Compare(func)));
}

void TDX8Renderer::SetAlphaTest(int32_t ref, int32_t func) {
  // Always passes every pixel, so the test is switched off instead. AlphaRef is still sent in
  // either case.
  if (func == compare_func::Always) {
    SetState(TRenderState::AlphaTestEnable, false);
  } else {
    SetState(TRenderState::AlphaTestEnable, true);
    SetState(TRenderState::AlphaFunc, uint32_t(dx8::Compare(func)));
  }
  SetState(TRenderState::AlphaRef, uint32_t(ref));
}

void TDX8Renderer::SetColorWrite(bool alpha, bool red, bool green, bool blue) {
  SetState(TRenderState::ColorWriteEnable, (red ? ColorWrite::Red : 0) | (green ? ColorWrite::Green : 0) |
                                               (blue ? ColorWrite::Blue : 0) | (alpha ? ColorWrite::Alpha : 0));
}

void TDX8Renderer::SetLighting(bool enable) { SetState(TRenderState::Lighting, enable); }

void TDX8Renderer::SetTextureFilter(int32_t stage, int32_t mag, int32_t min, int32_t mip) {
  SetStageState(stage, TTextureStageState::MagFilter, uint32_t(dx8::Filter(mag)));
  SetStageState(stage, TTextureStageState::MinFilter, uint32_t(dx8::Filter(min)));
  SetStageState(stage, TTextureStageState::MipFilter, uint32_t(dx8::Filter(mip)));
}

void TDX8Renderer::SetShadeMode(int32_t mode) {
  // Stored even when SetState cannot reach a device.
  ShadeMode = mode;
  SetState(TRenderState::ShadeMode, uint32_t(dx8::Shade(mode)));
}

void TDX8Renderer::SetDither(bool enable) {
  Dither = enable;
  SetState(TRenderState::DitherEnable, enable);
}

void TDX8Renderer::SetSpecular(int32_t mode) {
  TRenderer::SetSpecular(mode);
  SetState(TRenderState::SpecularEnable, mode != specular_mode::Off);
  SetState(TRenderState::LocalViewer, mode == specular_mode::LocalViewer);
}

// Passes a raw state number straight through the SetState cache.
void TDX8Renderer::SetRenderState(uint32_t state, uint32_t value) { SetState(TRenderState(state), value); }

// ---- Lights ----

void TDX8Renderer::SendLight(int32_t index) {
  // The index must lie within Lights. While the device cannot draw, the light reaches it only when
  // ApplyLights or SetLight runs again.
  if (!CanDraw()) return;
  Device_->SetLight(uint32_t(index), dx8::DeviceLight(Lights[size_t(index)]));
  Device_->LightEnable(uint32_t(index), true);
}

void TDX8Renderer::ApplyLights() {
  SetAmbient(AmbientColor);
  // Counts every enabled light, including ones SendLight skipped because the device cannot draw.
  LightsEnabled = 0;
  for (int32_t index = 0; index < int32_t(Lights.size()); ++index) {
    if (LightEnabled(Lights[size_t(index)])) {
      SendLight(index);
      ++LightsEnabled;
    } else if (Device_) {
      // Disabled lights are switched off on the device explicitly, so a light enabled earlier does
      // not stay lit.
      Device_->LightEnable(uint32_t(index), false);
    }
  }
}

void TDX8Renderer::SetAmbient(uint32_t color) {
  AmbientColor = color;
  SetState(TRenderState::Ambient, color);
}

void TDX8Renderer::SetLight(int32_t index, const TLight& light) {
  TRenderer::SetLight(index, light);
  // The light is forced on after the base stores it. The count is then rebuilt over all lights, so
  // setting an already enabled light does not count it twice.
  Lights[size_t(index)].Enabled = 1;
  SendLight(index);
  LightsEnabled = int32_t(std::count_if(Lights.begin(), Lights.end(), LightEnabled));
}

void TDX8Renderer::DisableLight(int32_t index) {
  RC_ASSERT(index >= 0 && index < int32_t(Lights.size()), "Light index out of range");
  if (Device_) Device_->LightEnable(uint32_t(index), false);
  Lights[size_t(index)].Enabled = 0;
  LightsEnabled = int32_t(std::count_if(Lights.begin(), Lights.end(), LightEnabled));
}

// ---- Materials and passes ----

void TDX8Renderer::ApplyMaterial(const TMaterial& material) {
  if (!Device_) return;
  // A material FillMode of 0 falls back to the renderer's FillMode.
  SetState(TRenderState::FillMode, uint32_t(dx8::Fill(material.FillMode != 0 ? material.FillMode : FillMode)));
  Material_.Diffuse = dx8::DeviceColor(material.Diffuse);
  Material_.Ambient = dx8::DeviceColor(material.Ambient);
  Material_.Specular = dx8::DeviceColor(material.Specular);
  // Emissive is always zeroed, whatever the material holds.
  Material_.Emissive = {};
  Material_.Power = material.Power;
  Device_->SetMaterial(Material_);

  // Applies at most MaxStages stages; a negative MaxStages counts as 0.
  const int32_t stages = std::min(material.StageCount(), std::max(MaxStages, 0));
  for (int32_t stage = 0; stage < stages; ++stage) {
    const TMaterialStage& s = material.Stages[size_t(stage)];
    // A stage is textured only when textures are enabled, the slot is in range and it holds a
    // device texture. Otherwise the stage is unbound, and its ops and arguments are still sent.
    const bool textured = TexturesEnabled && s.TextureSlot >= 0 && s.TextureSlot < TextureCount() &&
                          Textures[size_t(s.TextureSlot)].Texture != 0;
    if (textured) {
      Device_->SetTexture(uint32_t(stage), TTextureId(Textures[size_t(s.TextureSlot)].Texture));
      SetStageState(stage, TTextureStageState::AddressU, uint32_t(dx8::Address(s.AddressMode)));
      SetStageState(stage, TTextureStageState::AddressV, uint32_t(dx8::Address(s.AddressMode)));
      SetTextureFilter(stage, s.MagFilter, s.MinFilter, s.MipFilter);
    } else {
      Device_->SetTexture(uint32_t(stage), TTextureId::None);
    }
    SetStageState(stage, TTextureStageState::ColorOp, uint32_t(dx8::TextureOp(s.ColorOp)));
    SetStageState(stage, TTextureStageState::ColorArg1, uint32_t(s.ColorArg1));
    SetStageState(stage, TTextureStageState::ColorArg2, uint32_t(s.ColorArg2));
    SetStageState(stage, TTextureStageState::AlphaOp, uint32_t(dx8::TextureOp(s.AlphaOp)));
    SetStageState(stage, TTextureStageState::AlphaArg1, uint32_t(s.AlphaArg1));
    SetStageState(stage, TTextureStageState::AlphaArg2, uint32_t(s.AlphaArg2));
    SetStageState(stage, TTextureStageState::ResultArg, uint32_t(s.ResultArg));
    SetStageState(stage, TTextureStageState::TexCoordIndex, dx8::TexCoordIndex(s.TexCoordIndex));
  }
  // The first stage after the material's stages gets no texture and disabled color and alpha ops,
  // which cuts the stage chain there. Example: 2 stages with MaxStages 4 disables stage 2. Stage 3
  // is left as it was.
  if (stages < MaxStages) {
    Device_->SetTexture(uint32_t(stages), TTextureId::None);
    SetStageState(stages, TTextureStageState::ColorOp, uint32_t(TTextureOp::Disable));
    SetStageState(stages, TTextureStageState::AlphaOp, uint32_t(TTextureOp::Disable));
  }
}

void TDX8Renderer::ApplyPass(const TRenderPass& pass) {
  TRenderer::ApplyPass(pass);
  // Fog follows the pass only while the renderer's fog mode is not Off.
  SetState(TRenderState::FogEnable, pass.Fog && FogMode != fog_mode::Off);
  SetBlend(pass.SrcBlend, pass.DestBlend);
  // Sends ZFunc directly and leaves ZEnable as it was.
  SetState(TRenderState::ZFunc, uint32_t(dx8::Compare(pass.DepthFunc)));
  SetZWrite(pass.DepthWrite);
  SetAlphaTest(pass.AlphaRef, pass.AlphaFunc);
}

void TDX8Renderer::EndPass(const TRenderPass&) {}

// ---- Drawing ----

void TDX8Renderer::DrawMesh(const TRenderMesh& mesh) {
  if (!CanDraw() || mesh.VertexCount == 0) return;
  auto* streams = static_cast<TDX8RenderStreams*>(Streams.get());
  // Both world matrices are sent on every draw; the second serves vertex blending.
  Device_->SetTransform(TTransformKind::World, DeviceMatrix(WorldMatrix));
  Device_->SetTransform(TTransformKind::World1, DeviceMatrix(WorldMatrix2));
  const auto kind = TPrimitiveKind(mesh.PrimitiveType);
  // Without indices, the range starting at VertexStart is drawn once per batch. A BatchCount of 0
  // draws nothing.
  if (mesh.IndexCount < 1) {
    for (int32_t batch = 0; batch < mesh.BatchCount; ++batch)
      Device_->DrawPrimitive(kind, uint32_t(mesh.VertexStart), uint32_t(mesh.PrimitiveCount));
    return;
  }
  const TBufferId indices = streams->IndexBuffer(streams->Current);
  // Batches run from last to first. Each one rebinds the index buffer with its own base vertex, so
  // the same indices address successive vertex blocks. Example: VertexStart 100, BatchVertexStep
  // 24 and BatchCount 3 give base vertices 148, 124 and 100.
  for (int32_t batch = mesh.BatchCount - 1; batch >= 0; --batch) {
    Device_->SetIndices(indices, uint32_t(mesh.VertexStart + batch * mesh.BatchVertexStep));
    Device_->DrawIndexedPrimitive(kind, 0, uint32_t(mesh.VertexRange), uint32_t(mesh.IndexStart),
                                  uint32_t(mesh.PrimitiveCount));
  }
}

int32_t TDX8Renderer::Clear(int32_t flags, uint32_t color, float depth, int32_t stencil) {
  // Runs before the CanDraw test, so the state can change in this very call.
  CheckLostTimeout();
  if (CanDraw()) Device_->Clear(uint32_t(flags), color, depth, uint32_t(stencil));
  // Returns the renderer state, so callers learn of a lost or restored device.
  return RendererState;
}

bool TDX8Renderer::CaptureFrame(TRgbImage& image) {
  return Device_ && Succeeded(Device_->ReadBackBuffer(image));
}
