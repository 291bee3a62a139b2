// Frames of 20,000 lit, textured triangles on the OpenGL device in an
// offscreen context: as 200 draws of 100 triangles with state changes between
// them, as 200 draws each preceded by a whole two-stage material pass (the
// same pass, or two passes in turn, against one pass for all), and as one
// draw (the baseline). Real time gives frames per second; CPU time is the
// main thread's share (the rasteriser runs in its own threads).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_graphics_system.h"
#include "platform/gl/gl_offscreen_window.h"

namespace {

// The 320 x 240 size also fixes the aspect term of the projection below.
constexpr int Width = 320, Height = 240;
// 20 columns by 10 rows gives 200 tiles, one draw each in the per-tile benchmarks.
constexpr uint32_t TilesX = 20, TilesY = 10, Tiles = TilesX * TilesY;
constexpr uint32_t QuadsX = 10, QuadsY = 5;  // 100 triangles a tile
// 11 x 6 = 66 grid vertices per tile, so all tiles together hold 13,200 vertices.
constexpr uint32_t TileVertices = (QuadsX + 1) * (QuadsY + 1);
// 50 quads times 6 gives 300 indices, the 100 triangles a draw asks for.
constexpr uint32_t TileIndices = QuadsX * QuadsY * 6;
// Position, normal and one texture-coordinate set; this must describe the eight floats of TVertex
// in the same order.
constexpr uint32_t Format = VertexBits::Xyz | VertexBits::Normal | (1 << VertexBits::TexCountShift);

// 32 bytes per vertex; sizeof(TVertex) is also the stride given to SetStreamSource.
struct TVertex {
  float X, Y, Z, NX, NY, NZ, U, V;
};

// A device drawing into an offscreen window, with every tile in one vertex
// buffer (already in place) and the index lists of one tile and of all tiles.
struct TScene {
  // Members are destroyed in reverse order, so Device goes before System and System before Window,
  // which the device draws into.
  std::unique_ptr<TGLOffscreenWindow> Window;
  std::unique_ptr<TGLGraphicsSystem> System;
  std::unique_ptr<TGraphicsDevice> Device;
  TBufferId Vertices = TBufferId::None, TileIndexList = TBufferId::None, AllIndices = TBufferId::None;
  TTextureId Textures[2] = {TTextureId::None, TTextureId::None};
  std::string Error;

  bool Open();
  ~TScene();
  // Copies bytes into the buffer from offset 0; the buffer must have been created with at least
  // that many bytes.
  void Fill(TBufferId buffer, const void* data, uint32_t bytes) {
    void* target = nullptr;
    Device->Lock(buffer, 0, bytes, target, 0);
    std::memcpy(target, data, bytes);
    Device->Unlock(buffer);
  }
};

// Returns false with Error filled in, either by the window's Open or by the device message, so the
// callers can skip the benchmark with that text.
bool TScene::Open() {
  Window = TGLOffscreenWindow::Open(Width, Height, Error);
  if (!Window) return false;
  System = std::make_unique<TGLGraphicsSystem>(Window->Window());
  TPresentParameters parameters;
  parameters.BackBufferFormat = TDeviceFormat::X8R8G8B8;
  parameters.EnableAutoDepthStencil = true;
  parameters.AutoDepthStencilFormat = TDeviceFormat::D24S8;
  parameters.PresentationInterval = PresentInterval::Immediate;
  if (!Succeeded(System->CreateDevice(0, TDeviceType::Hardware, DeviceCreate::MixedVertexProcessing, parameters,
                                      Device))) {
    Error = "no GL device";
    return false;
  }
  // Tiles fill a 40 x 20 rectangle at depth 20, seen through a 90-degree lens.
  std::vector<TVertex> vertices;
  for (uint32_t tile = 0; tile < Tiles; ++tile) {
    // Each tile is 2 units wide (10 quads of 0.2) and 2 tall (5 quads of 0.4); tile 25, for
    // example, is column 5 and row 1, so left = -10 and top = 8.
    float left = -20 + 2.0f * static_cast<float>(tile % TilesX), top = 10 - 2.0f * static_cast<float>(tile / TilesX);
    for (uint32_t y = 0; y <= QuadsY; ++y)
      for (uint32_t x = 0; x <= QuadsX; ++x)
        vertices.push_back({left + 0.2f * static_cast<float>(x), top - 0.4f * static_cast<float>(y), 20, 0, 0, -1,
                            static_cast<float>(x) / QuadsX, static_cast<float>(y) / QuadsY});
  }
  std::vector<uint16_t> tile, all;
  for (uint32_t y = 0; y < QuadsY; ++y)
    for (uint32_t x = 0; x < QuadsX; ++x) {
      // Grid vertices are numbered row by row in rows of 11; quad (3, 2) has corner 25 and below
      // 36.
      uint16_t corner = static_cast<uint16_t>(y * (QuadsX + 1) + x);
      uint16_t below = static_cast<uint16_t>(corner + QuadsX + 1);
      // Two triangles per quad: corner, corner + 1, below + 1, and corner, below + 1, below.
      for (uint16_t index : {corner, uint16_t(corner + 1), uint16_t(below + 1), corner, uint16_t(below + 1), below})
        tile.push_back(index);
    }
  for (uint32_t t = 0; t < Tiles; ++t)
    for (uint16_t index : tile) all.push_back(static_cast<uint16_t>(index + t * TileVertices));
  // Byte size of a vector: 13,200 vertices take 422,400 bytes, one tile's list 600 bytes and the
  // whole list 120,000 bytes.
  auto bytes = [](const auto& list) { return static_cast<uint32_t>(list.size() * sizeof(list[0])); };
  Device->CreateVertexBuffer(bytes(vertices), DeviceUsage::WriteOnly, Format, TDevicePool::Default, Vertices);
  Device->CreateIndexBuffer(bytes(tile), DeviceUsage::WriteOnly, TDeviceFormat::Index16, TDevicePool::Default,
                            TileIndexList);
  Device->CreateIndexBuffer(bytes(all), DeviceUsage::WriteOnly, TDeviceFormat::Index16, TDevicePool::Default,
                            AllIndices);
  Fill(Vertices, vertices.data(), bytes(vertices));
  Fill(TileIndexList, tile.data(), bytes(tile));
  Fill(AllIndices, all.data(), bytes(all));

  for (int t = 0; t < 2; ++t) {
    Device->CreateTexture(64, 64, 0, 0, TDeviceFormat::A8R8G8B8, TDevicePool::Managed, Textures[t]);
    TLockedRect locked;
    Device->LockRect(Textures[t], 0, locked, 0);
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x)
        static_cast<uint32_t*>(locked.Bits)[y * 64 + x] = ((x ^ y) & 8) ? 0xFFC08040 : (t ? 0xFF4080C0 : 0xFF80C040);
    Device->UnlockRect(Textures[t], 0);
  }

  // Taking points as row vectors, z' = (100/99)(z - 1) and w = z, so depth is 0 at z = 1 and 1 at
  // z = 100, and the tiles at z = 20 land near 0.96.
  TDeviceMatrix projection{};
  projection.M[0][0] = 1;
  // Width / Height is 320 / 240, about 1.33, which keeps the squares square at this aspect.
  projection.M[1][1] = static_cast<float>(Width) / Height;
  projection.M[2][2] = 100.0f / 99.0f;
  projection.M[3][2] = -100.0f / 99.0f;
  projection.M[2][3] = 1;
  Device->SetTransform(TTransformKind::Projection, projection);
  TDeviceLight light;
  light.Diffuse = {1, 1, 1, 1};
  light.Direction = {0.3f, -0.3f, 1};
  Device->SetLight(0, light);
  Device->LightEnable(0, true);
  Device->SetRenderState(TRenderState::Ambient, 0xFF404040);
  // The blend factors are set once here; the benchmarks below only switch AlphaBlendEnable, so
  // these factors apply whenever blending is on, unless a pass sets them again.
  Device->SetRenderState(TRenderState::SrcBlend, static_cast<uint32_t>(TBlend::SrcAlpha));
  Device->SetRenderState(TRenderState::DestBlend, static_cast<uint32_t>(TBlend::InvSrcAlpha));
  // Stage 0 filtering set here is what the per-tile and baseline benchmarks draw with, since
  // neither sets it again.
  Device->SetTextureStageState(0, TTextureStageState::MinFilter, static_cast<uint32_t>(TTextureFilter::Linear));
  Device->SetTextureStageState(0, TTextureStageState::MagFilter, static_cast<uint32_t>(TTextureFilter::Linear));
  Device->SetTextureStageState(0, TTextureStageState::MipFilter, static_cast<uint32_t>(TTextureFilter::Point));
  // The stream and vertex format stay bound for the whole benchmark; no benchmark changes them
  // after Open.
  Device->SetStreamSource(0, Vertices, sizeof(TVertex));
  Device->SetVertexFormat(Format);
  return true;
}

// The body runs before any member is destroyed, so Device still exists while the buffers are
// released; with no device there is nothing to release.
TScene::~TScene() {
  if (!Device) return;
  for (TBufferId buffer : {Vertices, TileIndexList, AllIndices}) Device->ReleaseBuffer(buffer);
}

// A grey of the given shade for diffuse and ambient light, with alpha 1.
TDeviceMaterial Material(float shade) {
  TDeviceMaterial material;
  material.Diffuse = material.Ambient = {shade, shade, shade, 1};
  return material;
}

// Ends a frame: the read-back waits until the rasteriser has finished it.
void EndFrame(TScene& scene, TRgbImage& frame) {
  scene.Device->ReadBackBuffer(frame);
  scene.Device->Present();
}

// Every one of the 200 draws changes the world matrix, material, texture, colour op and blend
// switch, so the time includes the device's handling of each state change.
void BM_ManyDrawsWithStateChanges(benchmark::State& state) {
  TScene scene;
  // SkipWithError returns void, which allows it to be returned from this function.
  if (!scene.Open()) return state.SkipWithError(scene.Error.c_str());
  TGraphicsDevice& device = *scene.Device;
  TDeviceMaterial materials[2] = {Material(0.5f), Material(0.8f)};
  TDeviceMatrix worlds[2] = {TDeviceMatrix::Identity(), TDeviceMatrix::Identity()};
  // The odd tiles' matrix differs only by a 0.01 depth offset, so consecutive draws carry
  // different matrices without visibly moving the tiles.
  worlds[1].M[3][2] = 0.01f;
  TRgbImage frame;
  for (auto _ : state) {
    device.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF102030, 1, 0);
    for (uint32_t tile = 0; tile < Tiles; ++tile) {
      // The material and colour op alternate with every tile, the texture every two tiles (tiles 0
      // and 1 use texture 0, tiles 2 and 3 texture 1), and blending is on for every fourth tile
      // (0, 4, 8, ...).
      uint32_t odd = tile & 1;
      device.SetTransform(TTransformKind::World, worlds[odd]);
      device.SetMaterial(materials[odd]);
      device.SetTexture(0, scene.Textures[(tile >> 1) & 1]);
      device.SetTextureStageState(0, TTextureStageState::ColorOp,
                                  static_cast<uint32_t>(odd ? TTextureOp::Modulate2x : TTextureOp::Modulate));
      device.SetRenderState(TRenderState::AlphaBlendEnable, (tile & 3) == 0);
      // The base vertex tile * 66 lets the one 0-based tile index list reach that tile's vertices;
      // for tile 3 the base is 198.
      device.SetIndices(scene.TileIndexList, tile * TileVertices);
      device.DrawIndexedPrimitive(TPrimitiveKind::TriangleList, 0, TileVertices, 0, TileIndices / 3);
    }
    EndFrame(scene, frame);
  }
  // kIsRate divides the iteration count by the elapsed time, giving frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A two-stage material pass as a renderer applies it: every state of the
// material, its stages and the pass is set again, changed or not.
struct TPass {
  TDeviceMaterial Material;
  TTextureId Textures[2];
  bool Blend;
};

// Issues the same state calls whether or not anything changed: 39 device calls, or 41 when the
// pass blends.
void ApplyPass(TGraphicsDevice& device, const TPass& pass) {
  // Converts an enum to the uint32_t value that the state setters take.
  auto u = [](auto value) { return static_cast<uint32_t>(value); };
  device.SetRenderState(TRenderState::FillMode, u(TFillMode::Solid));
  device.SetMaterial(pass.Material);
  for (uint32_t stage = 0; stage < 2; ++stage) {
    device.SetTexture(stage, pass.Textures[stage]);
    device.SetTextureStageState(stage, TTextureStageState::AddressU, u(TTextureAddress::Wrap));
    device.SetTextureStageState(stage, TTextureStageState::AddressV, u(TTextureAddress::Wrap));
    device.SetTextureStageState(stage, TTextureStageState::MagFilter, u(TTextureFilter::Linear));
    device.SetTextureStageState(stage, TTextureStageState::MinFilter, u(TTextureFilter::Linear));
    device.SetTextureStageState(stage, TTextureStageState::MipFilter, u(TTextureFilter::Point));
    device.SetTextureStageState(stage, TTextureStageState::ColorOp, u(TTextureOp::Modulate));
    // Stage 0 modulates the texture by the lit colour, stage 1 its result by the second texture.
    device.SetTextureStageState(stage, TTextureStageState::ColorArg1,
                                stage ? TextureArg::Current : TextureArg::Texture);
    device.SetTextureStageState(stage, TTextureStageState::ColorArg2,
                                stage ? TextureArg::Texture : TextureArg::Diffuse);
    // Alpha comes from each stage's own texture, whatever the colour path does.
    device.SetTextureStageState(stage, TTextureStageState::AlphaOp, u(TTextureOp::SelectArg1));
    device.SetTextureStageState(stage, TTextureStageState::AlphaArg1, TextureArg::Texture);
    device.SetTextureStageState(stage, TTextureStageState::AlphaArg2, TextureArg::Current);
    device.SetTextureStageState(stage, TTextureStageState::ResultArg, TextureArg::Current);
    device.SetTextureStageState(stage, TTextureStageState::TexCoordIndex, 0);
  }
  // Unbinds stage 2 and disables both of its ops, so only the two stages above take part.
  device.SetTexture(2, TTextureId::None);
  device.SetTextureStageState(2, TTextureStageState::ColorOp, u(TTextureOp::Disable));
  device.SetTextureStageState(2, TTextureStageState::AlphaOp, u(TTextureOp::Disable));
  device.SetRenderState(TRenderState::FogEnable, 0);
  device.SetRenderState(TRenderState::AlphaBlendEnable, pass.Blend);
  // The blend factors are written only for blending passes; a non-blending pass leaves whatever
  // factors were set before.
  if (pass.Blend) {
    device.SetRenderState(TRenderState::SrcBlend, u(TBlend::SrcAlpha));
    device.SetRenderState(TRenderState::DestBlend, u(TBlend::InvSrcAlpha));
  }
  device.SetRenderState(TRenderState::ZFunc, u(TCompare::LessEqual));
  device.SetRenderState(TRenderState::ZWriteEnable, 1);
  device.SetRenderState(TRenderState::AlphaTestEnable, 0);
  device.SetRenderState(TRenderState::AlphaRef, 0);
}

enum class TPassUse { OnceForAll, SameBeforeEachDraw, AlternatingBeforeEachDraw };

void DrawWithPasses(benchmark::State& state, TPassUse use) {
  TScene scene;
  if (!scene.Open()) return state.SkipWithError(scene.Error.c_str());
  TGraphicsDevice& device = *scene.Device;
  // Pass 0 does not blend and uses textures 0 then 1 at shade 0.5; pass 1 blends, swaps the
  // textures and uses shade 0.8.
  const TPass passes[2] = {{Material(0.5f), {scene.Textures[0], scene.Textures[1]}, false},
                           {Material(0.8f), {scene.Textures[1], scene.Textures[0]}, true}};
  const TDeviceMatrix world = TDeviceMatrix::Identity();
  TRgbImage frame;
  for (auto _ : state) {
    device.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF102030, 1, 0);
    for (uint32_t tile = 0; tile < Tiles; ++tile) {
      // Tile 0 always gets pass 0, so OnceForAll applies it once per frame rather than once per
      // run; in the alternating mode tile 0 therefore applies pass 0 twice.
      if (tile == 0 || use == TPassUse::SameBeforeEachDraw) ApplyPass(device, passes[0]);
      if (use == TPassUse::AlternatingBeforeEachDraw) ApplyPass(device, passes[tile & 1]);
      // Both world matrices are set for every draw in all three modes, so the modes differ only in
      // their ApplyPass calls.
      device.SetTransform(TTransformKind::World, world);
      device.SetTransform(TTransformKind::World1, world);
      device.SetIndices(scene.TileIndexList, tile * TileVertices);
      device.DrawIndexedPrimitive(TPrimitiveKind::TriangleList, 0, TileVertices, 0, TileIndices / 3);
    }
    EndFrame(scene, frame);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PassOnceForAllDraws(benchmark::State& state) { DrawWithPasses(state, TPassUse::OnceForAll); }
void BM_SamePassBeforeEachDraw(benchmark::State& state) { DrawWithPasses(state, TPassUse::SameBeforeEachDraw); }
void BM_AlternatingPassBeforeEachDraw(benchmark::State& state) {
  DrawWithPasses(state, TPassUse::AlternatingBeforeEachDraw);
}

// All state is set once before the loop, and each frame issues a single draw over all tiles, so
// only the per-draw costs are left out.
void BM_OneDrawBaseline(benchmark::State& state) {
  TScene scene;
  if (!scene.Open()) return state.SkipWithError(scene.Error.c_str());
  TGraphicsDevice& device = *scene.Device;
  device.SetMaterial(Material(0.5f));
  device.SetTexture(0, scene.Textures[0]);
  device.SetIndices(scene.AllIndices, 0);
  TRgbImage frame;
  for (auto _ : state) {
    device.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF102030, 1, 0);
    // 200 tiles times 300 indices, divided by 3, gives 20,000 triangles from 13,200 vertices.
    device.DrawIndexedPrimitive(TPrimitiveKind::TriangleList, 0, Tiles * TileVertices, 0, Tiles * TileIndices / 3);
    EndFrame(scene, frame);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Real time is used because the rasteriser works in its own threads; five repetitions show how
// much frame times vary.
BENCHMARK(BM_ManyDrawsWithStateChanges)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_PassOnceForAllDraws)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_SamePassBeforeEachDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_AlternatingPassBeforeEachDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_OneDrawBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
