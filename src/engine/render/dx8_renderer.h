// TDX8Renderer: the renderer back end on the graphics device layer, shaped
// after Direct3D 8. It creates and resets the device for the mode asked for,
// translates the engine's enumerations, and survives a lost device by
// rebuilding every state the base keeps.
#pragma once

#include <array>
#include <memory>

#include "engine/render/renderer.h"
#include "platform/graphics_device.h"

class TWindowSystem;

class TDX8Renderer : public TRenderer {
 public:
  // Without a graphics system (no device library) the renderer stays in state
  // NoBackEnd. The clock gives the millisecond ticks and sleeps of the frame.
  TDX8Renderer(TResourceManager* resourceManager, TCommandQueue* commandQueue,
               std::unique_ptr<TGraphicsSystem> system, TWindowSystem& clock);
  ~TDX8Renderer() override;

  void ReadCaps() override;
  bool IsFormatSupported(int32_t format, int32_t usage) override;
  int32_t StartDevice(TRenderWindow* window, uint16_t width, uint16_t height, uint16_t colorDepth, bool fullScreen,
                      uint16_t zDepth, bool hardwareVertexProcessing, uint32_t refreshRate) override;
  int32_t RestoreDevice() override;
  void BeginScene() override;
  void EndScene() override;

  void ReleaseTexture(int32_t slot) override;
  bool CreateTexture(int32_t slot, const uint8_t* pixels) override;
  bool UpdateTexture(const uint32_t* pixels, int32_t slot, const TRect& rect) override;

  void SetProjection(float fieldOfView, float aspect, float nearClip, float farClip) override;
  void SetViewMatrix(const TMatrix4& matrix) override;
  void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minZ, float maxZ) override;

  uint32_t VertexFormatCode(TVertexFormat format) override;
  int32_t FormatBits(uint32_t deviceFormat) override;
  void SelectStream(int32_t stream) override;

  void SetBlend(int32_t src, int32_t dest) override;
  void SetBlendOp(int32_t op) override;
  void SetFog(int32_t mode, uint32_t color, float start, float end) override;
  void SetCullMode(int32_t mode) override;
  void SetZWrite(bool enable) override;
  void SetZTest(bool enable, int32_t func) override;
  void SetAlphaTest(int32_t ref, int32_t func) override;
  void SetColorWrite(bool alpha, bool red, bool green, bool blue) override;
  void SetLighting(bool enable) override;
  void SetTextureFilter(int32_t stage, int32_t mag, int32_t min, int32_t mip) override;
  void SetShadeMode(int32_t mode) override;
  void SetDither(bool enable) override;
  void SetSpecular(int32_t mode) override;
  void SetRenderState(uint32_t state, uint32_t value) override;

  void ApplyLights() override;
  void SetAmbient(uint32_t color) override;
  void SetLight(int32_t index, const TLight& light) override;
  void DisableLight(int32_t index) override;

  void ApplyMaterial(const TMaterial& material) override;
  void ApplyPass(const TRenderPass& pass) override;
  void EndPass(const TRenderPass& pass) override;
  void DrawMesh(const TRenderMesh& mesh) override;
  int32_t Clear(int32_t flags, uint32_t color, float depth, int32_t stencil) override;
  void EndFrame() override;

  void ReleaseDevice() override;
  void SetFullScreen(bool flag) override;

  // Resets a device that reports it can be reset now and recreates the
  // stream buffers; otherwise state NeedsRestore and false.
  bool TryResetDevice();

  // The frame drawn since the last EndFrame, as top-down RGB rows; false
  // without a device. Call it before EndFrame presents and clears.
  bool CaptureFrame(TRgbImage& image);

  // The device while one exists (the streams and tests reach it here).
  TGraphicsDevice* Device() const { return Device_.get(); }

 private:
  bool CanDraw() const;
  // Lost for more than 100 ms (and active): the device is ready to be restored.
  void CheckLostTimeout();
  bool SetState(TRenderState state, uint32_t value);
  void SetStageState(int32_t stage, TTextureStageState state, uint32_t value);
  // Forgets what was sent: the next value of every state goes to the device.
  void ForgetSentStates();
  int32_t CreateOrResetDevice(const TPresentParameters& parameters, bool hardwareVertexProcessing);
  void SendLight(int32_t index);

  std::unique_ptr<TGraphicsSystem> System_;
  std::unique_ptr<TGraphicsDevice> Device_;
  TWindowSystem& Clock_;
  TDeviceMaterial Material_;
  TPresentParameters Presentation_;
  // The values sent since the frame began (or the device was made or reset): a state
  // set again to the value it has is not sent again.
  static constexpr uint32_t kUnsent = 0xFFFFFFFF;
  std::array<uint32_t, RenderStateCount> SentStates_;
  std::array<std::array<uint32_t, TextureStageStateCount>, MaxTextureStages> SentStageStates_;
};
