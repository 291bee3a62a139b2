// Defaults of a new or reset graphics device.
#include "platform/graphics_device_state.h"

namespace {

// Gives an enum's numeric value for indexing and storing states.
constexpr uint32_t U(auto value) { return static_cast<uint32_t>(value); }

// Stage 0 modulates the texture colour with the current colour and takes texture alpha. Every
// later stage starts disabled. TexCoordIndex equals the stage number, so stage n reads coordinate
// set n with no generation.
void SetDefaultStage(std::array<uint32_t, TextureStageStateCount>& stage, uint32_t index) {
  stage.fill(0);
  auto set = [&stage](TTextureStageState state, uint32_t value) { stage[U(state)] = value; };
  set(TTextureStageState::ColorOp, U(index == 0 ? TTextureOp::Modulate : TTextureOp::Disable));
  set(TTextureStageState::AlphaOp, U(index == 0 ? TTextureOp::SelectArg1 : TTextureOp::Disable));
  set(TTextureStageState::ColorArg1, TextureArg::Texture);
  set(TTextureStageState::ColorArg2, TextureArg::Current);
  set(TTextureStageState::AlphaArg1, TextureArg::Texture);
  set(TTextureStageState::AlphaArg2, TextureArg::Current);
  set(TTextureStageState::ColorArg0, TextureArg::Current);
  set(TTextureStageState::AlphaArg0, TextureArg::Current);
  set(TTextureStageState::ResultArg, TextureArg::Current);
  set(TTextureStageState::TexCoordIndex, index);
  set(TTextureStageState::AddressU, U(TTextureAddress::Wrap));
  set(TTextureStageState::AddressV, U(TTextureAddress::Wrap));
  set(TTextureStageState::AddressW, U(TTextureAddress::Wrap));
  set(TTextureStageState::MagFilter, U(TTextureFilter::Point));
  set(TTextureStageState::MinFilter, U(TTextureFilter::Point));
  set(TTextureStageState::MipFilter, U(TTextureFilter::None));
  set(TTextureStageState::MaxAnisotropy, 1);
}

}  // namespace

// Zero-filling first makes every state not set here default to 0, which leaves blending, fog,
// alpha test, stencil and specular off and the alpha reference at 0.
void TDeviceStates::SetDefaults(bool depthBuffer, uint32_t width, uint32_t height) {
  Render.fill(0);
  auto set = [this](TRenderState state, uint32_t value) { Render[U(state)] = value; };
  set(TRenderState::ZEnable, U(depthBuffer ? TZBufferKind::On : TZBufferKind::Off));
  set(TRenderState::FillMode, U(TFillMode::Solid));
  set(TRenderState::ShadeMode, U(TShadeMode::Gouraud));
  set(TRenderState::ZWriteEnable, 1);
  set(TRenderState::SrcBlend, U(TBlend::One));
  set(TRenderState::DestBlend, U(TBlend::Zero));
  set(TRenderState::CullMode, U(TCull::CounterClockwise));
  set(TRenderState::ZFunc, U(TCompare::LessEqual));
  set(TRenderState::AlphaFunc, U(TCompare::Always));
  set(TRenderState::FogEnd, FloatBits(1.0f));
  set(TRenderState::FogDensity, FloatBits(1.0f));
  set(TRenderState::StencilFail, U(TStencilOp::Keep));
  set(TRenderState::StencilZFail, U(TStencilOp::Keep));
  set(TRenderState::StencilPass, U(TStencilOp::Keep));
  set(TRenderState::StencilFunc, U(TCompare::Always));
  set(TRenderState::StencilMask, 0xFFFFFFFF);
  set(TRenderState::StencilWriteMask, 0xFFFFFFFF);
  set(TRenderState::TextureFactor, 0xFFFFFFFF);
  set(TRenderState::Clipping, 1);
  set(TRenderState::Lighting, 1);
  set(TRenderState::ColorVertex, 1);
  set(TRenderState::LocalViewer, 1);
  set(TRenderState::DiffuseMaterialSource, U(TMaterialSource::Color1));
  set(TRenderState::SpecularMaterialSource, U(TMaterialSource::Color2));
  set(TRenderState::PointSize, FloatBits(1.0f));
  set(TRenderState::ColorWriteEnable, ColorWrite::Red | ColorWrite::Green | ColorWrite::Blue | ColorWrite::Alpha);
  set(TRenderState::BlendOp, U(TBlendOp::Add));
  // Each of the MaxTextureStages stages is reset, not only the ones in use.
  for (uint32_t i = 0; i < MaxTextureStages; ++i) SetDefaultStage(Stages[i], i);

  // View and projection start as identity, as do the World matrices below.
  View = Projection = TDeviceMatrix::Identity();
  World.fill(TDeviceMatrix::Identity());
  // Lights become the zeroed TDeviceLight, not DefaultDeviceLight, and are all disabled.
  Lights.fill(TDeviceLight{});
  LightEnabled.fill(false);
  Material = TDeviceMaterial{};
  // The viewport covers the whole width by height from the top-left corner with depth 0..1.
  Viewport = TDeviceViewport{0, 0, width, height, 0.0f, 1.0f};
  // Only the bindings are cleared; nothing is released here.
  Textures.fill(TTextureId::None);
  VertexFormat = 0;
  StreamBuffer = IndexBuffer = TBufferId::None;
  StreamStride = BaseVertexIndex = 0;
}

// Returns the stored matrix for a transform kind. World through World3 index World by their offset
// from World, so World2 (258) gives World[2]. Any other value gives nullptr, which callers must
// handle.
TDeviceMatrix* TDeviceStates::Transform(TTransformKind kind) {
  switch (kind) {
    case TTransformKind::View: return &View;
    case TTransformKind::Projection: return &Projection;
    case TTransformKind::World:
    case TTransformKind::World1:
    case TTransformKind::World2:
    case TTransformKind::World3: return &World[U(kind) - U(TTransformKind::World)];
  }
  return nullptr;
}

// A directional light with white diffuse (alpha 0) shining along +z; every other colour and value
// stays zero.
TDeviceLight DefaultDeviceLight() {
  TDeviceLight light;
  light.Kind = TDeviceLightKind::Directional;
  light.Diffuse = {1, 1, 1, 0};
  light.Direction = {0, 0, 1};
  return light;
}
