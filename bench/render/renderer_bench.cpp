// The renderer's own costs. Texture preparation: an image becomes a texture
// with its mip chain (conversion, point-sampled or filtered levels, upload to
// the recording fake), against unpacking level 0 alone. Drawing: frames of 200
// items through TDX8Renderer on the offscreen OpenGL device, each applying its
// two-stage material pass, against the same items under one pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/pixels/pixel_format.h"
#include "engine/render/dx8_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_streams.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"
#include "platform/gl/gl_graphics_system.h"
#include "platform/gl/gl_offscreen_window.h"

namespace {

constexpr int kItems = 200;

// A square window of fixed size whose style and show calls do nothing.
class TBenchWindow : public TRenderWindow {
 public:
  explicit TBenchWindow(int size) : Size(size) {}
  TRect OuterRect() override { return {0, 0, Size, Size}; }
  TRect ClientRect() override { return {0, 0, Size, Size}; }
  void SetStyle(uint32_t) override {}
  void SetWindowedStyle(uint32_t) override {}
  void Show(int32_t) override {}

 private:
  int Size;
};

// Each pixel is a multiplicative hash of its index xor'd with the seed and shifted right 8, which
// clears the top byte, so the OR sets alpha to 0xFF for every pixel; the resource is named after
// the seed.
int32_t AddImage(TResourceManager& resources, int32_t side, uint32_t seed) {
  auto image = std::make_shared<TImageResource>(&resources, pixel_format::A8R8G8B8, side * side * 4, -1);
  image->SetSize(side * side * 4);
  auto* words = reinterpret_cast<uint32_t*>(image->Data());
  for (int32_t i = 0; i < side * side; ++i) words[i] = 0xFF000000u | (uint32_t(i) * 2654435761u ^ seed) >> 8;
  image->Width = image->Height = side;
  image->SetLoadState(kResourceLoaded);
  return resources.AddResource("Image" + std::to_string(seed), image);
}

// Windowed sinc with a = 2, sinc(x) * sinc(x / 2), written as 2 sin(pi x) sin(pi x / 2) / (pi
// x)^2; x = 0 returns 1 to avoid 0 / 0, and x = 0.5 gives about 0.573.
float Lanczos2(float x) {
  if (x == 0) return 1;
  if (std::fabs(x) >= 2) return 0;
  const float px = std::numbers::pi_v<float> * x;
  return 2 * std::sin(px) * std::sin(px / 2) / (px * px);
}

// ---- Texture preparation ----

void BM_UnpackLevel0(benchmark::State& state) {
  // The side comes from the Arg values, 256 or 1024.
  const int32_t side = int32_t(state.range(0));
  TResourceManager resources(nullptr);
  const int32_t index = AddImage(resources, side, 1);
  auto* image = static_cast<TImageResource*>(resources.GetResource(index));
  std::vector<uint32_t> words(size_t(side) * size_t(side));
  for (auto _ : state) {
    // Unpacks only level 0, with no mips and no upload, as the floor for the LoadTexture
    // benchmarks.
    UnpackPixels(image->Format(), side * side, image->Data(), nullptr, words.data());
    benchmark::DoNotOptimize(words.data());
  }
}
BENCHMARK(BM_UnpackLevel0)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void LoadTextures(benchmark::State& state, TFilterFunction filter) {
  const int32_t side = int32_t(state.range(0));
  TFakeWindowSystem clock;
  TResourceManager resources(nullptr);
  const int32_t index = AddImage(resources, side, 1);
  auto system = std::make_unique<TFakeGraphicsSystem>();
  // A raw pointer is kept before ownership moves into the renderer, so the loop can still clear
  // the fake's recorded calls.
  TFakeGraphicsSystem* fake = system.get();
  TDX8Renderer renderer(&resources, nullptr, std::move(system), clock);
  TBenchWindow window(64);
  renderer.StartDevice(&window, 64, 64, 32, false, 16, true, 0);
  renderer.SetMipBuilder(filter, 2);
  for (auto _ : state) {
    // Any result other than 0 marks the run as failed.
    if (renderer.LoadTexture(index, -1) != 0) state.SkipWithError("texture not made");
    // Releasing the textures makes every iteration build the texture and its mips again; clearing
    // the recorded calls keeps the fake's record from growing across iterations.
    renderer.ReleaseTextures();
    fake->Script.Calls.clear();
  }
}

void BM_LoadTexturePointMips(benchmark::State& state) { LoadTextures(state, nullptr); }
BENCHMARK(BM_LoadTexturePointMips)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_LoadTextureFilteredMips(benchmark::State& state) { LoadTextures(state, Lanczos2); }
BENCHMARK(BM_LoadTextureFilteredMips)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// ---- Drawing ----

struct TVertex {
  float X, Y, Z, NX, NY, NZ, U, V;
};

// 200 small quads in a grid in front of the camera, one material each.
struct TDrawScene {
  // These members are declared before Renderer, so they are destroyed after it.
  TFakeWindowSystem Clock;
  TResourceManager Resources{nullptr};
  TBenchWindow Window{256};
  std::unique_ptr<TGLOffscreenWindow> Offscreen;
  std::unique_ptr<TDX8Renderer> Renderer;
  std::vector<TRenderPass> Passes;
  std::vector<TRenderMesh> Meshes;
  std::string Error;

  bool Open() {
    Offscreen = TGLOffscreenWindow::Open(256, 256, Error);
    if (!Offscreen) return false;
    Renderer = std::make_unique<TDX8Renderer>(&Resources, nullptr,
                                              std::make_unique<TGLGraphicsSystem>(Offscreen->Window()), Clock);
    if (Renderer->StartDevice(&Window, 256, 256, 32, false, 24, true, 0) != start_result::Ok) {
      Error = "no GL device";
      return false;
    }
    Renderer->SetProjection(std::numbers::pi_v<float> / 2, 1, 1, 1000);
    Renderer->RestoreDevice();
    // The camera sits 100 units in front of the quads, which lie at z = 0.
    Renderer->SetCamera({0, 0, -100, std::numbers::pi_v<float> / 2, 0, 0, 0});
    TLight light{};
    MakeLight(lkDirectional, {0, 0, 1}, light, 1, 1, 1, 0);
    Renderer->SetLight(0, light);

    const int32_t first = Renderer->LoadTexture(AddImage(Resources, 64, 1), -1);
    const int32_t second = Renderer->LoadTexture(AddImage(Resources, 64, 2), -1);
    std::vector<TVertex> vertices;
    std::vector<uint16_t> indices;
    for (int item = 0; item < kItems; ++item) {
      // A grid of 20 columns by 10 rows at a spacing of 10 units; item 47 is at column 7, row 2,
      // giving x = -30 and y = -30.
      const float x = float(item % 20) * 10 - 100, y = float(item / 20) * 10 - 50;
      const uint16_t base = uint16_t(vertices.size());
      // Each quad is 8 x 8 units with four vertices, which leaves a 2-unit gap between neighbours.
      vertices.insert(vertices.end(), {{x, y + 8, 0, 0, 0, -1, 0, 0},
                                       {x + 8, y + 8, 0, 0, 0, -1, 1, 0},
                                       {x + 8, y, 0, 0, 0, -1, 1, 1},
                                       {x, y, 0, 0, 0, -1, 0, 1}});
      // Two triangles per quad, (0, 1, 2) and (0, 2, 3) offset by base; the largest base, 796,
      // fits in 16 bits.
      indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                     uint16_t(base + 3)});
      TRenderMesh mesh;
      mesh.IndexStart = item * 6;
      mesh.PrimitiveType = PrimitiveTypes[primitive_kind::TriangleList];
      mesh.PrimitiveCount = 2;
      mesh.VertexCount = 4;
      mesh.IndexCount = 6;
      // Set to the vertex count so far, (item + 1) * 4, which is 4 for item 0 and 800 for item
      // 199.
      mesh.VertexRange = int32_t(vertices.size());
      Meshes.push_back(mesh);

      auto material = std::make_unique<TMaterial>("Item" + std::to_string(item), Renderer.get());
      TMaterialStage stage = kDefaultMaterialStage;
      // Odd items put the first texture in stage 0 and the second in stage 1, and even items the
      // reverse; stage 1 modulates the result of stage 0 by its texture.
      stage.TextureSlot = item % 2 ? first : second;
      material->SetStage(0, stage);
      stage.TextureSlot = item % 2 ? second : first;
      stage.ColorOp = texture_op::Modulate;
      stage.ColorArg1 = texture_arg::Current;
      material->SetStage(1, stage);
      TRenderPass pass;
      pass.Material = Renderer->AddMaterial(std::move(material));
      // Every third item (item % 3 == 0) alpha-blends; the rest use One / Zero, which replaces the
      // target.
      pass.SrcBlend = item % 3 ? blend_factor::One : blend_factor::SrcAlpha;
      pass.DestBlend = item % 3 ? blend_factor::Zero : blend_factor::InvSrcAlpha;
      Passes.push_back(pass);
    }
    const TVertexFormat format = MakeVertexFormat(false, true, false, false, 1, 0);
    const int32_t vertexBytes = int32_t(vertices.size() * sizeof(TVertex));
    const int32_t indexBytes = int32_t(indices.size() * 2);
    TRenderStreams& streams = *Renderer->Streams;
    // The stream must come back as index 0, because Frame selects stream 0.
    return streams.AddStream(vertexBytes, indexBytes, format, 2, true) == 0 &&
           streams.WriteVertices(0, vertices.data(), vertexBytes, 0) &&
           streams.WriteIndices(0, indices.data(), indexBytes, 0);
  }

  // passPerItem 0 applies only item 0's pass; 1 applies each item's own pass; 2 applies pass 0
  // before every item, and at item 0 it applies pass 0 a second time.
  void Frame(int passPerItem) {
    Renderer->SelectStream(0);
    Renderer->SetCullMode(cull_mode::None);
    for (int item = 0; item < kItems; ++item) {
      if (passPerItem == 2) Renderer->ApplyPass(Passes[0]);
      if (passPerItem == 1 || item == 0) Renderer->ApplyPass(Passes[size_t(item)]);
      Renderer->DrawMesh(Meshes[size_t(item)]);
    }
    Renderer->EndFrame();
  }
};

void DrawFrames(benchmark::State& state, int passPerItem) {
  TDrawScene scene;
  if (!scene.Open()) {
    state.SkipWithError(scene.Error.empty() ? "scene not made" : scene.Error.c_str());
    return;
  }
  for (auto _ : state) scene.Frame(passPerItem);
  // Items are the 200 quads of each frame.
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_FrameOnePassForAll(benchmark::State& state) { DrawFrames(state, 0); }
BENCHMARK(BM_FrameOnePassForAll)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FramePassPerItem(benchmark::State& state) { DrawFrames(state, 1); }
void BM_FrameSamePassPerItem(benchmark::State& state) { DrawFrames(state, 2); }
BENCHMARK(BM_FrameSamePassPerItem)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FramePassPerItem)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
