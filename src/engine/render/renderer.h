// TRenderer: the engine's drawing device. The base keeps every state that must
// outlive a lost device (view, fog, lights, materials, textures, clear values,
// requested mode) and does the device-independent work; a back end supplies
// the abstract operations and re-applies the stored state after a reset.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/pixels/resample.h"
#include "engine/render/render_types.h"
#include "engine/render/render_window.h"
#include "math/light.h"
#include "math/vertex_format.h"

class TCommandQueue;
class TMaterial;
class TRenderStreams;
class TResourceManager;

// Events the application forwards from its command queue.
namespace renderer_event {
constexpr int32_t Activate = 0xFFFF;
constexpr int32_t Deactivate = 0x10000;
constexpr int32_t Size = 0x10001;  // width, height
constexpr int32_t Move = 0x10002;
constexpr int32_t Suspend = 0x10003;
}  // namespace renderer_event

// StartDevice and RestoreDevice results.
namespace start_result {
enum : int32_t { Ok = 0, ResetFailed = 1, Failed = 2 };
}

// One entry of the texture table.
struct TTextureSlot {
  uint32_t Texture = 0;   // the back end's texture object; 0 while the slot is free
  int32_t Resource = -1;  // index in the resource database
  int32_t Width = 0;      // of the largest level uploaded
  int32_t Height = 0;
  int32_t Levels = 0;
  int32_t Format = 0;  // pixel format used on the device
};

struct TViewportRect {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  float MinZ = 0, MaxZ = 1;
};

class TRenderer {
 public:
  TRenderer(TResourceManager* resourceManager, TCommandQueue* commandQueue);
  virtual ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  // ---- Device ----
  // Fills the capability fields.
  virtual void ReadCaps() = 0;
  // Whether the device takes the pixel format for the format_usage while the display uses DisplayFormat.
  virtual bool IsFormatSupported(int32_t format, int32_t usage) = 0;
  // The format, or the first supported one of its fallback row; 0 when none fits.
  int32_t FindSupportedFormat(int32_t format, int32_t usage);
  // Filter of the mip-level resize; nullptr samples points.
  void SetMipBuilder(TFilterFunction filter, float parameter);
  // Takes the window back to windowed presentation; false when it is
  // minimised (state NeedsRestore) or has no client area.
  bool RestoreWindow();
  // Creates or resets the device (back end), then reads the capabilities and
  // sizes the light table. A start_result value.
  virtual int32_t StartDevice(TRenderWindow* window, uint16_t width, uint16_t height, uint16_t colorDepth,
                              bool fullScreen, uint16_t zDepth, bool hardwareVertexProcessing, uint32_t refreshRate);
  // StartDevice with the stored mode, then every stored state again.
  virtual int32_t RestoreDevice() = 0;
  // Not called by the engine's frame: drawing happens between one EndFrame's
  // clear and the next EndFrame's present.
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;

  // ---- Textures ----
  // Makes a texture of an image resource, with its mip levels; slot -1 asks
  // for a new slot. The slot used, or -1.
  int32_t LoadTexture(int32_t resource, int32_t slot);
  virtual void ReleaseTexture(int32_t slot);
  // Creates the slot's device texture and fills its levels from pixels (the
  // levels one after another from the largest, in the slot's format).
  virtual bool CreateTexture(int32_t slot, const uint8_t* pixels) = 0;
  // Rewrites the pixels inside rect (inclusive, in largest-level pixels) on
  // every level from an A8R8G8B8 image of the largest level.
  virtual bool UpdateTexture(const uint32_t* pixels, int32_t slot, const TRect& rect) = 0;
  int32_t TextureResource(int32_t slot) const;
  // The last slot holding the texture object; -1 if none.
  int32_t FindTexture(uint32_t texture) const;
  bool ReloadTextures();
  void ReleaseTextures();
  int32_t TextureCount() const { return int32_t(Textures.size()); }

  // ---- View ----
  virtual void SetProjection(float fieldOfView, float aspect, float nearClip, float farClip);
  void SetCamera(const TCamera& camera);
  virtual void SetViewMatrix(const TMatrix4& matrix);
  // Screen X, Y in pixels; Z and W of the projected point (W <= 0: behind the camera).
  void ProjectPoint(TVector4& screen, const TVector3& point) const;
  virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minZ, float maxZ);
  void SetAspectFactor(float factor);

  // ---- Materials ----
  // Takes ownership; a material named like a registered one is dropped and
  // the registered one returned.
  TMaterial* AddMaterial(std::unique_ptr<TMaterial> material);
  void RemoveMaterial(std::string_view name);
  // The last registered material of exactly that name, or nullptr.
  TMaterial* FindMaterial(std::string_view name) const;
  int32_t MaterialCount() const { return int32_t(Materials.size()); }

  // ---- Formats and streams ----
  virtual uint32_t VertexFormatCode(TVertexFormat format) = 0;
  // Bits per pixel of a device pixel format; 0 for formats not listed.
  virtual int32_t FormatBits(uint32_t deviceFormat) = 0;
  // Makes the stream the source of vertices and indices and sets the vertex
  // states from its format.
  virtual void SelectStream(int32_t stream) = 0;

  // ---- States ----
  // (One, Zero) switches blending off.
  virtual void SetBlend(int32_t src, int32_t dest) = 0;
  virtual void SetBlendOp(int32_t op) = 0;
  virtual void SetFog(int32_t mode, uint32_t color, float start, float end) = 0;
  virtual void SetCullMode(int32_t mode) = 0;
  virtual void SetZWrite(bool enable) = 0;
  virtual void SetZTest(bool enable, int32_t func) = 0;
  // Func Always switches the test off; ref is set either way.
  virtual void SetAlphaTest(int32_t ref, int32_t func) = 0;
  virtual void SetColorWrite(bool alpha, bool red, bool green, bool blue) = 0;
  virtual void SetLighting(bool enable) = 0;
  virtual void SetTextureFilter(int32_t stage, int32_t mag, int32_t min, int32_t mip) = 0;
  virtual void SetShadeMode(int32_t mode) = 0;
  virtual void SetDither(bool enable) = 0;
  virtual void SetSpecular(int32_t mode);
  // Raw pass-through of a device state number and value.
  virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
  void SetClearParams(bool clearTarget, bool clearZ, bool clearStencil, uint32_t color, float depth,
                      int32_t stencil);

  // ---- Lights ----
  // Ambient colour, then every light slot in order.
  virtual void ApplyLights() = 0;
  virtual void SetAmbient(uint32_t color) = 0;
  // Stores the light in slot index (asserts index < LightSlots).
  virtual void SetLight(int32_t index, const TLight& light);
  virtual void DisableLight(int32_t index) = 0;

  // ---- Drawing ----
  virtual void ApplyMaterial(const TMaterial& material) = 0;
  // False skips the mesh.
  virtual bool BeginMesh(TRenderMesh& mesh);
  virtual void EndMesh() {}
  // Applies the pass's material; the back end then sets the pass's states.
  virtual void ApplyPass(const TRenderPass& pass);
  virtual void EndPass(const TRenderPass& pass) = 0;
  // Draws the mesh from the selected stream with WorldMatrix and WorldMatrix2.
  virtual void DrawMesh(const TRenderMesh& mesh) = 0;
  // Flags are clear_flag bits. Returns RendererState; nothing is cleared
  // outside Running and DeviceReady.
  virtual int32_t Clear(int32_t flags, uint32_t color, float depth, int32_t stencil) = 0;
  // Presents the frame and clears for the next one; handles a lost device.
  virtual void EndFrame() = 0;
  // Frames presented since the last call.
  int32_t FramesSince();

  // ---- Lifetime ----
  // An event code of renderer_event with its arguments.
  void HandleEvent(int32_t event, int32_t arg1, int32_t arg2);
  virtual void ReleaseDevice();
  virtual void SetFullScreen(bool flag) = 0;

  // ---- State kept across a lost device ----
  float FogStart = 0, FogEnd = 0;
  int32_t FogMode = fog_mode::Off;
  uint32_t FogColor = 0;
  TMatrix4 ViewMatrix = MatrixIdentity;
  TMatrix4 ProjectionMatrix = MatrixIdentity;
  TMatrix4 WorldMatrix = MatrixIdentity;   // written by the mesh manager before each DrawMesh
  TMatrix4 WorldMatrix2 = MatrixIdentity;  // the second blend matrix
  TResourceManager* ResourceManager;       // not owned
  std::vector<TTextureSlot> Textures;
  std::unique_ptr<TRenderStreams> Streams;  // created by the back end
  TRenderView View;                         // clip distances, projection, camera, viewport size
  // The view the last drawn picture was made with: what a person sees, and
  // clicks on, while the camera has moved on for the next one.
  TRenderView ShownView;
  int32_t DisplayFormat = 0;
  uint32_t AmbientColor = 0;
  std::vector<TLight> Lights;  // one per light slot
  std::vector<std::unique_ptr<TMaterial>> Materials;
  int32_t FramesSeen = 0;
  int32_t FramesPresented = 0;
  uint32_t LostTime = 0;  // tick at which the device was found lost
  TViewportRect Viewport;
  int32_t RendererState = renderer_state::NoBackEnd;
  int32_t FillMode = fill_mode::Solid;  // for materials whose own fill mode is 0
  int32_t ShadeMode = shade_mode::Gouraud;
  int32_t SpecularMode = specular_mode::Off;
  int32_t ZDepth = 0, ModeWidth = 0, ModeHeight = 0, ColorDepth = 0;
  uint32_t RefreshRate = 0;
  bool WasFullScreen = false;  // the presentation the device was last started in
  bool FullScreen = false;     // the presentation asked for
  bool HardwareVertexProcessing = false;
  bool Active = false;  // the window is active and frames may be presented
  bool TexturesEnabled = true;
  bool ClearTarget = true, ClearZ = true, ClearStencil = false;
  uint32_t ClearColor = 0xFF000000;
  float ClearDepth = 1.0f;
  int32_t ClearStencilValue = 0;
  bool Dither = true;

  // Capabilities (ReadCaps).
  int32_t HardwareLights = 0;
  int32_t LightSlots = 0;
  int32_t LightsEnabled = 0;
  int32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
  int32_t MaxTextures = 0, MaxStages = 0;
  int32_t MaxPrimitives = 0, MaxVertexIndex = 0;
  bool ClipsTransformed = false, WBuffer = false, PowerOfTwoOnly = false, SquareOnly = false;

  TCommandQueue* CommandQueue;  // not owned
  TRenderWindow* Window = nullptr;
  uint32_t WindowedStyle = window_style::OverlappedWindow;
  // The frames a second the application keeps to (0 for no limit): a window's frames
  // wait for the vertical retrace unless that would hold them below the limit.
  uint32_t FrameRateLimit = 0;
  TFilterFunction MipBuilder = nullptr;
  float MipBuilderParameter = 0.5f;
  TRect WindowRect;  // saved outer rectangle for windowed mode
};
