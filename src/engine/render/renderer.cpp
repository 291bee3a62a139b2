// The device-independent half of the renderer: defaults, format fallback,
// the view matrices, point projection, the material registry, lights, the
// texture table and window events.
#include "engine/render/renderer.h"

#include <cmath>

#include "basics/assertion.h"
#include "engine/render/material.h"
#include "engine/render/render_streams.h"

// All entries stay 0 until a back end's constructor fills them.
std::array<int32_t, primitive_kind::Count> PrimitiveTypes{};

namespace {

// Each row starts with the format asked for, then what may stand in for it.
constexpr int32_t kFormatFallbacks[10][7] = {
    {1, 3, 29, 28, 4, 5, 7}, {2, 29, 7, 6, 3, 1, 4},  {3, 2, 1, 28, 29, 4, 5},  {4, 5, 6, 3, 2, 28, 7},
    {5, 4, 6, 3, 1, 28, 7},  {6, 7, 2, 29, 4, 3, 1},  {7, 6, 2, 29, 4, 3, 1},   {9, 4, 6, 3, 1, 28, 7},
    {28, 29, 1, 3, 4, 5, 7}, {29, 2, 7, 6, 3, 28, 4},
};

// Only a zero width or zero height counts as empty; an inverted rectangle does not.
bool IsEmpty(const TRect& rect) { return rect.Left == rect.Right || rect.Top == rect.Bottom; }

}  // namespace

TRenderer::TRenderer(TResourceManager* resourceManager, TCommandQueue* commandQueue)
    : ResourceManager(resourceManager), CommandQueue(commandQueue) {
  // The first registered material, so FindMaterial("Default") works before any device exists.
  AddMaterial(std::make_unique<TMaterial>("Default", this));
  // nullptr selects point sampling for the mip levels.
  SetMipBuilder(nullptr, 0.5f);
}

TRenderer::~TRenderer() {
  // Textures are released while the device still exists.
  ReleaseTextures();
  ReleaseDevice();
}

// ---- Device ----

int32_t TRenderer::FindSupportedFormat(int32_t format, int32_t usage) {
  if (IsFormatSupported(format, usage)) return format;
  for (const auto& row : kFormatFallbacks) {
    if (row[0] != format) continue;
    for (int32_t candidate : row)
      if (IsFormatSupported(candidate, usage)) return candidate;
    return 0;
  }
  return 0;
}

void TRenderer::SetMipBuilder(TFilterFunction filter, float parameter) {
  MipBuilder = filter;
  MipBuilderParameter = parameter;
}

bool TRenderer::RestoreWindow() {
  if (!Window) return false;
  // With no saved rectangle, the window's current outer one is used.
  if (IsEmpty(WindowRect)) WindowRect = Window->OuterRect();
  // A rectangle counts as minimised only when both edges of one axis lie below -1000, e.g. Left
  // -32000 and Right -31840.
  const bool minimised = (WindowRect.Left < -1000 && WindowRect.Right < -1000) ||
                         (WindowRect.Top < -1000 && WindowRect.Bottom < -1000);
  if (minimised) {
    RendererState = renderer_state::NeedsRestore;
    return false;
  }
  Window->SetWindowedStyle(WindowedStyle);
  const TRect client = Window->ClientRect();
  if (IsEmpty(client)) return false;
  View.ViewportWidth = client.Width();
  View.ViewportHeight = client.Height();
  return true;
}

int32_t TRenderer::StartDevice(TRenderWindow*, uint16_t, uint16_t, uint16_t, bool, uint16_t, bool, uint32_t) {
  ReadCaps();
  // Reassigning only when the slot count changed keeps the stored lights across a restart with the
  // same capabilities; any change resets every light.
  if (Lights.size() != size_t(LightSlots)) Lights.assign(size_t(LightSlots), TLight{});
  return start_result::Ok;
}

// ---- Textures ----

void TRenderer::ReleaseTexture(int32_t slot) {
  // Only the object handle is cleared. Resource stays, so ReloadTextures can rebuild the slot.
  // Slots out of range are ignored.
  if (slot >= 0 && slot < TextureCount()) Textures[size_t(slot)].Texture = 0;
}

int32_t TRenderer::TextureResource(int32_t slot) const {
  return slot >= 0 && slot < TextureCount() ? Textures[size_t(slot)].Resource : -1;
}

int32_t TRenderer::FindTexture(uint32_t texture) const {
  // Searching from the end returns the last match; texture 0 matches released slots.
  for (int32_t slot = TextureCount() - 1; slot >= 0; --slot)
    if (Textures[size_t(slot)].Texture == texture) return slot;
  return -1;
}

bool TRenderer::ReloadTextures() {
  // LoadTexture's results are ignored, so this always returns true.
  for (int32_t slot = 0; slot < TextureCount(); ++slot) LoadTexture(Textures[size_t(slot)].Resource, slot);
  return true;
}

void TRenderer::ReleaseTextures() {
  for (int32_t slot = 0; slot < TextureCount(); ++slot) ReleaseTexture(slot);
  Textures.clear();
}

// ---- View ----

void TRenderer::SetProjection(float fieldOfView, float aspect, float nearClip, float farClip) {
  View.FieldOfView = fieldOfView;
  View.Aspect = aspect;
  View.Near = nearClip;
  View.Far = farClip;
  // Example: a field of view of pi/2 gives cot 1. Near 5 and far 65536 give depth about 1.0000763
  // and [3][2] about -5.0004, so z/w runs from 0 at the near plane to 1 at the far plane. [2][3] =
  // 1 copies view z into w.
  const float cot = 1.0f / std::tan(fieldOfView / 2);
  const float depth = farClip / (farClip - nearClip);
  ProjectionMatrix = TMatrix4{};
  ProjectionMatrix[0][0] = cot;
  ProjectionMatrix[1][1] = aspect * cot;
  ProjectionMatrix[2][2] = depth;
  ProjectionMatrix[3][2] = -nearClip * depth;
  ProjectionMatrix[2][3] = 1;
  View.ViewProjection = MatrixMultiply(ViewMatrix, ProjectionMatrix);
}

void TRenderer::SetCamera(const TCamera& camera) {
  // Only a change of field of view rebuilds the projection, which keeps the current aspect and
  // clip distances.
  if (camera.FieldOfView != View.Camera.FieldOfView)
    SetProjection(camera.FieldOfView, View.Aspect, View.Near, View.Far);
  const TMatrix4 rotation = MatrixMultiply(MatrixRotationY(-camera.Yaw), MatrixRotationX(camera.Pitch));
  // The camera position is subtracted first, then yaw and pitch turn the world; Roll takes no
  // part.
  const TMatrix4 view = MatrixMultiply(MatrixTranslation(-camera.X, -camera.Y, -camera.Z), rotation);
  View.Camera = camera;
  SetViewMatrix(view);
}

void TRenderer::SetViewMatrix(const TMatrix4& matrix) {
  ViewMatrix = matrix;
  View.ViewProjection = MatrixMultiply(ViewMatrix, ProjectionMatrix);
}

void TRenderer::ProjectPoint(TVector4& screen, const TVector3& point) const {
  TVector4 projected = TransformPoint(View.ViewProjection, point);
  // A zero W becomes slightly negative, so the point reads as behind the camera and the divisions
  // below stay finite.
  if (projected.W == 0) projected.W = -0.000001f;
  const int32_t halfWidth = View.ViewportWidth / 2;
  const int32_t halfHeight = View.ViewportHeight / 2;
  // The halves are integers: a width of 801 gives 400, so x/w of -1 maps to 0 and +1 maps to 800.
  // Y is flipped so that +1 maps to row 0.
  screen.X = float(halfWidth) * projected.X / projected.W + float(halfWidth);
  screen.Y = float(halfHeight) - float(halfHeight) * projected.Y / projected.W;
  screen.Z = projected.Z;
  screen.W = projected.W;
}

void TRenderer::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minZ, float maxZ) {
  Viewport = {x, y, width, height, minZ, maxZ};
}

void TRenderer::SetAspectFactor(float factor) {
  // The previous factor is divided out before the new one is applied. Aspect 1.5 with factor 1,
  // then factor 2, gives 3. After factor 0, Aspect is 0 and the next call cannot divide it back.
  if (View.AspectFactor != 0) View.Aspect /= View.AspectFactor;
  View.Aspect *= factor;
  View.AspectFactor = factor;
}

// ---- Materials ----

TMaterial* TRenderer::AddMaterial(std::unique_ptr<TMaterial> material) {
  RC_ASSERT(material != nullptr, "TRenderer.AddMaterial: Material is nil");
  // The duplicate's unique_ptr goes out of scope here, so the new material is destroyed.
  if (TMaterial* existing = FindMaterial(material->Name)) return existing;
  Materials.push_back(std::move(material));
  return Materials.back().get();
}

void TRenderer::RemoveMaterial(std::string_view name) {
  for (auto it = Materials.rbegin(); it != Materials.rend(); ++it) {
    if ((*it)->Name != name) continue;
    // next(it).base() is the forward iterator of the element it points at. Erasing destroys the
    // material, the "Default" one included.
    Materials.erase(std::next(it).base());
    return;
  }
}

TMaterial* TRenderer::FindMaterial(std::string_view name) const {
  for (auto it = Materials.rbegin(); it != Materials.rend(); ++it)
    if ((*it)->Name == name) return it->get();
  return nullptr;
}

// ---- States and lights ----

void TRenderer::SetSpecular(int32_t mode) { SpecularMode = mode; }

void TRenderer::SetClearParams(bool clearTarget, bool clearZ, bool clearStencil, uint32_t color, float depth,
                               int32_t stencil) {
  ClearTarget = clearTarget;
  ClearZ = clearZ;
  ClearStencil = clearStencil;
  ClearColor = color;
  ClearDepth = depth;
  ClearStencilValue = stencil;
}

void TRenderer::SetLight(int32_t index, const TLight& light) {
  // Lights is sized by StartDevice, so before it LightSlots is 0 and every index fails the
  // assertion.
  RC_ASSERT(index >= 0 && index < LightSlots, "Light index out of range");
  Lights[size_t(index)] = light;
}

// ---- Drawing ----

bool TRenderer::BeginMesh(TRenderMesh&) { return true; }

void TRenderer::ApplyPass(const TRenderPass& pass) {
  // A pass without a material leaves the previous material applied.
  if (pass.Material) ApplyMaterial(*pass.Material);
}

int32_t TRenderer::FramesSince() {
  // The count is taken against the baseline of the previous call, and the baseline then moves up.
  const int32_t frames = FramesPresented - FramesSeen;
  FramesSeen = FramesPresented;
  return frames;
}

// ---- Lifetime ----

void TRenderer::HandleEvent(int32_t event, int32_t arg1, int32_t arg2) {
  // Events are ignored while there is no device or back end.
  if (RendererState == renderer_state::NoDevice || RendererState == renderer_state::NoBackEnd) return;
  switch (event) {
    case renderer_event::Activate:
      // A repeated Activate does nothing, so the device is restored once per activation.
      if (Active) return;
      Active = true;
      if (Window) Window->Show(show_command::ShowDefault);
      RestoreDevice();
      return;
    case renderer_event::Deactivate:
      // A windowed renderer stays active when it loses focus.
      if (FullScreen) Active = false;
      return;
    case renderer_event::Size:
      // For example, 800 by 600 with factor 1 gives 1.333. A height of 0 keeps the old aspect.
      if (arg2 != 0) View.Aspect = float(arg1) / float(arg2) * View.AspectFactor;
      if (!FullScreen) {
        // Full-screen keeps the saved windowed rectangle and does not reset for size changes.
        if (Window) WindowRect = Window->OuterRect();
        RestoreDevice();
      }
      return;
    case renderer_event::Move:
      if (!FullScreen && Window) WindowRect = Window->OuterRect();
      return;
    case renderer_event::Suspend:
      Active = false;
      return;
    default:
      return;
  }
}

void TRenderer::ReleaseDevice() {
  // Only buffers are released; the stream records remain for RecreateBuffers.
  if (Streams) Streams->ReleaseBuffers();
}
