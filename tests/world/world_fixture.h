// Test doubles for the world tests: a renderer that records the calls the
// world and its managers make, streams held in memory, a hand-set clock, an
// item class with properties of every kind, and a mesh with a fixed size.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_streams.h"
#include "engine/render/renderer.h"
#include "engine/world/item.h"
#include "engine/world/mesh_manager.h"
#include "engine/world/world.h"

// Streams whose buffers are byte vectors.
class TMemoryStreams : public TRenderStreams {
 public:
  using TRenderStreams::TRenderStreams;

  // Reuses the first free record. When FirstFreeRecord returns Count(), no record is free and one
  // is appended. Items and Buffers always grow together so that one index serves both. The sizes
  // are then set through ResizeStream, which also counts as one resize.
  int32_t AddStream(int32_t vertexBytes, int32_t indexBytes, TVertexFormat vertexFormat, int32_t indexSize,
                    bool isStatic) override {
    TStreamInfo info;
    info.VertexFormat = vertexFormat;
    // The stride is derived from the vertex format rather than passed in.
    info.Stride = int32_t(VertexSize(vertexFormat));
    const int32_t index = FirstFreeRecord();
    if (index == Count()) {
      Items.emplace_back();
      Buffers.emplace_back();
    }
    Items[size_t(index)] = info;
    return ResizeStream(index, vertexBytes, indexBytes, indexSize, isStatic);
  }
  // Marks the record free and drops its bytes, then shrinks both vectors to RecordsInUse() so they
  // keep the same length.
  void RemoveStream(int32_t index) override {
    Items[size_t(index)] = TStreamInfo{};
    Items[size_t(index)].Free = true;
    Buffers[size_t(index)] = {};
    Items.resize(size_t(RecordsInUse()));
    Buffers.resize(Items.size());
  }
  // Records the new sizes and the static flag. It replaces both buffers with zero-filled bytes of
  // those sizes, so earlier contents are not kept, and it increments Resizes so tests can count
  // reallocations.
  int32_t ResizeStream(int32_t index, int32_t vertexBytes, int32_t indexBytes, int32_t indexSize,
                       bool isStatic) override {
    TStreamInfo& info = Items[size_t(index)];
    info.VertexBytes = vertexBytes;
    info.IndexBytes = indexBytes;
    info.IndexSize = indexSize;
    info.Static = isStatic;
    Buffers[size_t(index)].Vertices.assign(size_t(vertexBytes), 0);
    Buffers[size_t(index)].Indices.assign(size_t(indexBytes), 0);
    ++Resizes;
    return index;
  }
  // The device calls always report success and store nothing; data reaches the buffers only
  // through the lock and unlock calls below.
  bool CreateVertexBuffer(int32_t, int32_t, uint32_t, uint32_t) override { return true; }
  bool WriteVertices(int32_t, const void*, int32_t, int32_t) override { return true; }
  bool CreateIndexBuffer(int32_t, int32_t, uint32_t, uint32_t) override { return true; }
  bool WriteIndices(int32_t, const void*, int32_t, int32_t) override { return true; }
  // The offset and length arguments are ignored, so the returned pointer is always the start of
  // the stream's vertex bytes.
  void* LockVertices(int32_t index, int32_t, int32_t, int32_t) override {
    return Buffers[size_t(index)].Vertices.data();
  }
  void* LockIndices(int32_t index, int32_t, int32_t, int32_t) override {
    return Buffers[size_t(index)].Indices.data();
  }
  // Stores the range the caller reports as written, so tests can check what a fill touched.
  void UnlockVertices(int32_t index, const TWrittenRange& written) override {
    Buffers[size_t(index)].VerticesWritten = written;
  }
  void UnlockIndices(int32_t index, const TWrittenRange& written) override {
    Buffers[size_t(index)].IndicesWritten = written;
  }
  bool RecreateBuffers() override { return true; }

  struct TBuffers {
    std::vector<uint8_t> Vertices, Indices;
    TWrittenRange VerticesWritten, IndicesWritten;  // at the last unlock
  };
  // One entry per stream record, at the same index as Items.
  std::vector<TBuffers> Buffers;
  // Counts calls to ResizeStream, including the one inside each AddStream.
  int32_t Resizes = 0;
};

// A running renderer with eight light slots that records what it is asked to do.
class TRecordingRenderer : public TRenderer {
 public:
  // Starts in the Running state and active. It has eight light slots with Lights sized to match,
  // and a maximum vertex index of 65535, the largest value a 16-bit index such as TBoxMesh writes
  // can hold.
  TRecordingRenderer() : TRenderer(nullptr, nullptr) {
    Streams = std::make_unique<TMemoryStreams>(this);
    RendererState = renderer_state::Running;
    Active = true;
    LightSlots = 8;
    Lights.resize(8);
    MaxVertexIndex = 65535;
  }

  void ReadCaps() override {}
  bool IsFormatSupported(int32_t, int32_t) override { return true; }
  int32_t RestoreDevice() override { return start_result::Ok; }
  void BeginScene() override {}
  void EndScene() override {}
  bool CreateTexture(int32_t, const uint8_t*) override { return true; }
  bool UpdateTexture(const uint32_t*, int32_t, const TRect&) override { return true; }
  // The format itself serves as its code.
  uint32_t VertexFormatCode(TVertexFormat format) override { return format; }
  int32_t FormatBits(uint32_t) override { return 32; }
  // Appends each selected stream, so tests see the order of selection.
  void SelectStream(int32_t stream) override { SelectedStreams.push_back(stream); }
  void SetBlend(int32_t, int32_t) override {}
  void SetBlendOp(int32_t) override {}
  void SetFog(int32_t, uint32_t, float, float) override {}
  void SetCullMode(int32_t) override {}
  void SetZWrite(bool) override {}
  void SetZTest(bool, int32_t) override {}
  void SetAlphaTest(int32_t, int32_t) override {}
  void SetColorWrite(bool, bool, bool, bool) override {}
  void SetLighting(bool) override {}
  void SetTextureFilter(int32_t, int32_t, int32_t, int32_t) override {}
  void SetShadeMode(int32_t mode) override { ShadeMode = mode; }
  void SetDither(bool) override {}
  void SetRenderState(uint32_t, uint32_t) override {}
  void ApplyLights() override {}
  void SetAmbient(uint32_t color) override { AmbientColor = color; }
  // Keeps the base behaviour, which the world tests read back through Lights, and marks the slot
  // enabled. The index must be below 8 because Enabled has eight entries.
  void SetLight(int32_t index, const TLight& light) override {
    TRenderer::SetLight(index, light);
    Enabled[size_t(index)] = true;
  }
  // Clears only the flag, so Lights still holds the last light set in that slot.
  void DisableLight(int32_t index) override { Enabled[size_t(index)] = false; }
  void ApplyMaterial(const TMaterial&) override {}
  // Runs the base pass setup first, then counts the pass.
  void ApplyPass(const TRenderPass& pass) override {
    TRenderer::ApplyPass(pass);
    ++PassesApplied;
  }
  void EndPass(const TRenderPass&) override {}
  // Holds pointers, which are only valid while the meshes they point to live.
  void DrawMesh(const TRenderMesh& mesh) override { DrawnMeshes.push_back(&mesh); }
  // Returns the current RendererState, so a test that sets DeviceLost sees that state from Clear.
  int32_t Clear(int32_t, uint32_t, float, int32_t) override { return RendererState; }
  void EndFrame() override {}
  void SetFullScreen(bool) override {}

  // The cast holds because the constructor installs a TMemoryStreams.
  TMemoryStreams& MemoryStreams() { return static_cast<TMemoryStreams&>(*Streams); }

  bool Enabled[8] = {};
  int32_t PassesApplied = 0;
  std::vector<const TRenderMesh*> DrawnMeshes;
  std::vector<int32_t> SelectedStreams;
};

// A mesh of a fixed vertex count whose fills write that many vertices;
// meshes with equal keys are interchangeable.
class TBoxMesh : public TTesselator {
 public:
  // Defaults to 8 vertices; the index count is always 3.
  explicit TBoxMesh(int32_t vertices = 8, int32_t key = 0) : Key(key) {
    VertexCount = vertices;
    IndexCount = 3;
  }
  // Compares keys only, and treats the other mesh as a TBoxMesh without checking.
  bool SameAs(const TTesselator& other) const override {
    return static_cast<const TBoxMesh&>(other).Key == Key;
  }
  // Writes vertex i at x = i for each of VertexCount vertices, whatever the view is, and records
  // the count written.
  int32_t FillVertices(const TRenderView&, uint8_t* dest) override {
    for (int32_t i = 0; i < VertexCount; ++i) SetVertexPosition(dest, i, float(i), 0, 0);
    VerticesWritten = VertexCount;
    return VertexCount;
  }
  int32_t FillIndices(uint16_t* dest) override {
    for (int32_t i = 0; i < IndexCount; ++i) dest[i] = uint16_t(i);
    IndicesWritten = IndexCount;
    return IndexCount;
  }
  // Destroyed is shared by all TBoxMesh objects, so tests read how much it changes rather than its
  // value.
  ~TBoxMesh() override { ++Destroyed; }

  int32_t Key;
  static inline int32_t Destroyed = 0;
};

// An item with one property of each stored kind; it counts its ticks in
// ProcessCount like every item.
class TGadget : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  // Lists the base item's properties first. Radius, Label, Colour and Armed follow, then Count
  // inside a "Geometry" group that an unnamed group end closes, and finally Notes.
  void GetProperties(TProperties& list) const override {
    TItem::GetProperties(list);
    AddSingleProperty(list, "Radius", Radius);
    AddShortTextProperty(list, "Label", Label);
    // The colour is passed as int32_t and cast back to uint32_t in SetProperties, so a value such
    // as 0x80FF0102 keeps its bits both ways.
    AddProperty(list, "Colour", ptColor, int32_t(Colour));
    AddProperty(list, "Armed", ptBoolean, Armed);
    AddProperty(list, "Geometry", ptGroup, 0);
    AddProperty(list, "Count", ptCount, Count);
    AddProperty(list, "", ptGroupEnd, 0);
    AddTextProperty(list, "Notes", Notes);
  }
  // Reads each value by name, and a missing entry gets the default shown. The group markers are
  // not read back. It always returns 0.
  int32_t SetProperties(const TProperties& list) override {
    TItem::SetProperties(list);
    Radius = GetPropertySingle(list, "Radius", 0);
    Label = GetPropertyText(list, "Label", "");
    Colour = uint32_t(GetPropertyValue(list, "Colour", 0));
    Armed = GetPropertyBool(list, "Armed", false);
    Count = GetPropertyValue(list, "Count", 0);
    Notes = GetPropertyText(list, "Notes", "");
    return 0;
  }

  float Radius = 0;
  std::string Label;
  uint32_t Colour = 0;
  bool Armed = false;
  int32_t Count = 0;
  std::string Notes;
};

// The name here is the one the JSON "class" field and CreateItem look up; the second member makes
// a TGadget.
inline const TItemClass TGadget::Class = {"TGadget", CreateItemOf<TGadget>};

// A clock the test moves by hand.
struct TManualClock {
  uint32_t Now = 1000;
  // The returned clock captures this, so the TManualClock must outlive any world using it.
  // WorldTest declares Clock before World, so it is built first and destroyed last.
  TWorld::TClock Function() {
    return [this] { return Now; };
  }
};

// The classes registered beyond the built-in TItem, which keeps index 0.
inline const TItemClass* const kTestItemClasses[] = {&TGadget::Class};
