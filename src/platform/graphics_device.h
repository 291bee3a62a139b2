// The graphics device the renderer back end draws through: a graphics system
// (adapter queries, device creation) and the device it creates (states,
// transforms, lights, textures, vertex/index buffers, drawing, presentation).
// Every code below carries the numeric value the back end's translation
// tables produce, so the back end hands its numbers through unchanged.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

// ---- Results ---------------------------------------------------------------

enum class TDeviceResult : uint32_t {
  Ok = 0,
  OutOfVideoMemory = 0x8876017C,
  DeviceLost = 0x88760868,
  DeviceNotReset = 0x88760869,
  NotAvailable = 0x8876086A,
  InvalidCall = 0x8876086C,
};

inline bool Succeeded(TDeviceResult result) { return result == TDeviceResult::Ok; }

// ---- Formats, usages, pools --------------------------------------------------

enum class TDeviceFormat : uint32_t {
  Unknown = 0,
  R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24,
  A1R5G5B5 = 25, A4R4G4B4 = 26, R3G3B2 = 27, A8 = 28, A8R3G3B2 = 29,
  X4R4G4B4 = 30, A8P8 = 40, P8 = 41, L8 = 50, A8L8 = 51, A4L4 = 52,
  V8U8 = 60, L6V5U5 = 61, X8L8V8U8 = 62, Q8W8V8U8 = 63, V16U16 = 64, W11V11U10 = 65,
  D16Lockable = 70, D32 = 71, D15S1 = 73, D24S8 = 75, D24X8 = 77, D24X4S4 = 79, D16 = 80,
  Index16 = 101, Index32 = 102,
};

namespace DeviceUsage {
constexpr uint32_t RenderTarget = 0x1;
constexpr uint32_t DepthStencil = 0x2;
constexpr uint32_t WriteOnly = 0x8;
constexpr uint32_t Dynamic = 0x200;
}  // namespace DeviceUsage

enum class TDevicePool : uint32_t { Default = 0, Managed = 1, SystemMemory = 2 };

enum class TResourceKind : uint32_t { Surface = 1, Volume = 2, Texture = 3, VolumeTexture = 4, CubeTexture = 5 };

namespace DeviceLock {
constexpr uint32_t ReadOnly = 0x10;
constexpr uint32_t NoOverwrite = 0x1000;
constexpr uint32_t Discard = 0x2000;
}  // namespace DeviceLock

// ---- Device creation and presentation ------------------------------------------

enum class TDeviceType : uint32_t { Hardware = 1, Reference = 2 };

namespace DeviceCreate {
constexpr uint32_t SoftwareVertexProcessing = 0x20;
constexpr uint32_t HardwareVertexProcessing = 0x40;
constexpr uint32_t MixedVertexProcessing = 0x80;
}  // namespace DeviceCreate

enum class TSwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };

namespace PresentInterval {
constexpr uint32_t Default = 0;
constexpr uint32_t Immediate = 0x80000000;
}  // namespace PresentInterval

struct TPresentParameters {
  uint32_t BackBufferWidth = 0;  // 0 in a window: the window's client size
  uint32_t BackBufferHeight = 0;
  TDeviceFormat BackBufferFormat = TDeviceFormat::Unknown;
  uint32_t BackBufferCount = 0;
  uint32_t MultiSampleType = 0;
  TSwapEffect SwapEffect = TSwapEffect::Discard;
  bool Windowed = true;
  bool EnableAutoDepthStencil = false;
  TDeviceFormat AutoDepthStencilFormat = TDeviceFormat::Unknown;
  uint32_t Flags = 0;
  uint32_t FullScreenRefreshRate = 0;
  uint32_t PresentationInterval = PresentInterval::Default;
};

struct TDisplayMode {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t RefreshRate = 0;
  TDeviceFormat Format = TDeviceFormat::Unknown;
};

// The capability fields the renderer reads, with their flag bits.
struct TDeviceCaps {
  static constexpr uint32_t PrimitiveMiscClipTransformedVertices = 1u << 9;
  static constexpr uint32_t RasterWBuffer = 1u << 18;
  static constexpr uint32_t TexturePowerOfTwo = 1u << 1;
  static constexpr uint32_t TextureSquareOnly = 1u << 5;
  static constexpr uint32_t DevHardwareTransformAndLight = 1u << 16;

  uint32_t DevCaps = 0;
  uint32_t PrimitiveMiscCaps = 0;
  uint32_t RasterCaps = 0;
  uint32_t TextureCaps = 0;
  uint32_t MaxTextureWidth = 0;
  uint32_t MaxTextureHeight = 0;
  uint32_t MaxTextureBlendStages = 0;
  uint32_t MaxSimultaneousTextures = 0;
  uint32_t MaxActiveLights = 0;
  uint32_t MaxPrimitiveCount = 0;
  uint32_t MaxVertexIndex = 0;
};

// ---- States -------------------------------------------------------------------

// Render state numbers. Float-valued states carry the bit pattern of a float
// (see FloatBits).
enum class TRenderState : uint32_t {
  ZEnable = 7, FillMode = 8, ShadeMode = 9, ZWriteEnable = 14, AlphaTestEnable = 15,
  SrcBlend = 19, DestBlend = 20, CullMode = 22, ZFunc = 23, AlphaRef = 24, AlphaFunc = 25,
  DitherEnable = 26, AlphaBlendEnable = 27, FogEnable = 28, SpecularEnable = 29,
  FogColor = 34, FogTableMode = 35, FogStart = 36, FogEnd = 37, FogDensity = 38,
  RangeFogEnable = 48, StencilEnable = 52, StencilFail = 53, StencilZFail = 54,
  StencilPass = 55, StencilFunc = 56, StencilRef = 57, StencilMask = 58,
  StencilWriteMask = 59, TextureFactor = 60, Clipping = 136, Lighting = 137, Ambient = 139,
  FogVertexMode = 140, ColorVertex = 141, LocalViewer = 142, NormalizeNormals = 143,
  DiffuseMaterialSource = 145, SpecularMaterialSource = 146, AmbientMaterialSource = 147,
  EmissiveMaterialSource = 148, VertexBlend = 151, PointSize = 154,
  ColorWriteEnable = 168, BlendOp = 171,
};
constexpr uint32_t RenderStateCount = 256;  // every state number is below this

// Texture stage state numbers (filters and address modes are stage states too).
enum class TTextureStageState : uint32_t {
  ColorOp = 1, ColorArg1 = 2, ColorArg2 = 3, AlphaOp = 4, AlphaArg1 = 5, AlphaArg2 = 6,
  TexCoordIndex = 11, AddressU = 13, AddressV = 14, BorderColor = 15,
  MagFilter = 16, MinFilter = 17, MipFilter = 18, MipMapLodBias = 19, MaxMipLevel = 20,
  MaxAnisotropy = 21, TextureTransformFlags = 24, AddressW = 25, ColorArg0 = 26,
  AlphaArg0 = 27, ResultArg = 28,
};
constexpr uint32_t TextureStageStateCount = 29;
constexpr uint32_t MaxTextureStages = 8;

// Values of the states above.
enum class TZBufferKind : uint32_t { Off = 0, On = 1, WBuffer = 2 };
enum class TFillMode : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class TShadeMode : uint32_t { Flat = 1, Gouraud = 2, Phong = 3 };
enum class TBlend : uint32_t {
  Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
  DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSaturate = 11,
  BothSrcAlpha = 12, BothInvSrcAlpha = 13,
};
enum class TBlendOp : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };
enum class TCompare : uint32_t {
  Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8,
};
enum class TCull : uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class TFogMode : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
enum class TMaterialSource : uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
enum class TStencilOp : uint32_t {
  Keep = 1, Zero = 2, Replace = 3, IncrSat = 4, DecrSat = 5, Invert = 6, Incr = 7, Decr = 8,
};
namespace ColorWrite {
constexpr uint32_t Red = 1, Green = 2, Blue = 4, Alpha = 8;
}

enum class TTextureOp : uint32_t {
  Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2x = 5, Modulate4x = 6,
  Add = 7, AddSigned = 8, AddSigned2x = 9, Subtract = 10, AddSmooth = 11,
  BlendDiffuseAlpha = 12, BlendTextureAlpha = 13, BlendFactorAlpha = 14,
  BlendTextureAlphaPremultiplied = 15, BlendCurrentAlpha = 16, Premodulate = 17,
  ModulateAlphaAddColor = 18, ModulateColorAddAlpha = 19, ModulateInvAlphaAddColor = 20,
  ModulateInvColorAddAlpha = 21, BumpEnvMap = 22, BumpEnvMapLuminance = 23,
  DotProduct3 = 24, MultiplyAdd = 25, Lerp = 26,
};
// Texture arguments: a source in the low bits plus modifier flags.
namespace TextureArg {
constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2, Factor = 3, Specular = 4, Temp = 5;
constexpr uint32_t SourceMask = 0x0F;
constexpr uint32_t Complement = 0x10;
constexpr uint32_t AlphaReplicate = 0x20;
}  // namespace TextureArg
// Texture coordinate index: the set in the low 16 bits, generation above.
namespace TexCoordGen {
constexpr uint32_t PassThrough = 0, CameraSpaceNormal = 0x10000, CameraSpacePosition = 0x20000,
                   CameraSpaceReflection = 0x30000;
constexpr uint32_t Mask = 0xFFFF0000;
}  // namespace TexCoordGen
enum class TTextureAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
enum class TTextureFilter : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };

inline uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }
inline float BitsFloat(uint32_t bits) { return std::bit_cast<float>(bits); }

// ---- Transforms, lights, material, viewport -------------------------------------

// Row-major, row vectors (p' = p * M), translation in row 3; projections map
// view-space z to 0..1 of clip w, left-handed.
struct TDeviceMatrix {
  float M[4][4];
  static TDeviceMatrix Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }
};

enum class TTransformKind : uint32_t { View = 2, Projection = 3, World = 256, World1 = 257, World2 = 258, World3 = 259 };

struct TDeviceColor {
  float R = 0, G = 0, B = 0, A = 0;
};
struct TDeviceVector {
  float X = 0, Y = 0, Z = 0;
};

enum class TDeviceLightKind : uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct TDeviceLight {
  TDeviceLightKind Kind = TDeviceLightKind::Directional;
  TDeviceColor Diffuse, Specular, Ambient;
  TDeviceVector Position, Direction;
  float Range = 0, Falloff = 0;
  float Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0;
  float Theta = 0, Phi = 0;  // inner and outer cone angles, radians
};
constexpr uint32_t MaxDeviceLights = 8;

struct TDeviceMaterial {
  TDeviceColor Diffuse, Ambient, Specular, Emissive;
  float Power = 0;
};

struct TDeviceViewport {
  uint32_t X = 0, Y = 0, Width = 0, Height = 0;  // pixels, Y from the top
  float MinZ = 0, MaxZ = 1;
};

// ---- Vertices and drawing ---------------------------------------------------------

// Flexible vertex format bits: a position kind, then optional components, laid
// out in the order position, blend weights, normal, point size, diffuse,
// specular, texture sets (two floats each). Colours are 32-bit words with B in
// bits 0-7, G 8-15, R 16-23, A 24-31.
namespace VertexBits {
constexpr uint32_t PositionMask = 0x00E;
constexpr uint32_t Xyz = 0x002;
constexpr uint32_t XyzRhw = 0x004;  // already in screen pixels: x, y, z (0..1), 1/w
constexpr uint32_t XyzB1 = 0x006, XyzB2 = 0x008, XyzB3 = 0x00A, XyzB4 = 0x00C, XyzB5 = 0x00E;
constexpr uint32_t Normal = 0x010;
constexpr uint32_t PointSize = 0x020;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
constexpr uint32_t TexCountMask = 0xF00;
constexpr uint32_t TexCountShift = 8;
}  // namespace VertexBits

enum class TPrimitiveKind : uint32_t {
  PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6,
};

namespace ClearFlags {
constexpr uint32_t Target = 1, ZBuffer = 2, Stencil = 4;
}

// ---- Resources ----------------------------------------------------------------------

enum class TTextureId : uint32_t { None = 0 };
enum class TBufferId : uint32_t { None = 0 };

struct TLockedRect {
  int32_t Pitch = 0;  // bytes from one row to the next
  void* Bits = nullptr;
};

struct TTextureLevelDesc {
  TDeviceFormat Format = TDeviceFormat::Unknown;
  uint32_t Width = 0, Height = 0;
};

// A frame read back from the device: top-down rows of R, G, B bytes.
struct TRgbImage {
  uint32_t Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
};

// ---- The device -------------------------------------------------------------------

class TGraphicsDevice {
 public:
  virtual ~TGraphicsDevice() = default;

  virtual TDeviceResult GetDeviceCaps(TDeviceCaps& caps) = 0;
  // Ok, DeviceLost (nothing can be done yet) or DeviceNotReset (Reset now).
  virtual TDeviceResult TestCooperativeLevel() = 0;
  // Fails with InvalidCall while buffers or textures of the default pool live;
  // all states return to their defaults, managed textures survive.
  virtual TDeviceResult Reset(const TPresentParameters& parameters) = 0;
  virtual TDeviceResult Present() = 0;
  virtual TDeviceResult BeginScene() = 0;
  virtual TDeviceResult EndScene() = 0;
  // Clears the whole viewport, whatever the write masks say.
  virtual TDeviceResult Clear(uint32_t clearFlags, uint32_t color, float z, uint32_t stencil) = 0;

  virtual TDeviceResult SetViewport(const TDeviceViewport& viewport) = 0;
  virtual TDeviceResult SetTransform(TTransformKind kind, const TDeviceMatrix& matrix) = 0;
  virtual TDeviceResult SetLight(uint32_t index, const TDeviceLight& light) = 0;
  virtual TDeviceResult LightEnable(uint32_t index, bool enable) = 0;
  virtual TDeviceResult SetMaterial(const TDeviceMaterial& material) = 0;
  virtual TDeviceResult SetRenderState(TRenderState state, uint32_t value) = 0;
  virtual TDeviceResult SetTextureStageState(uint32_t stage, TTextureStageState state, uint32_t value) = 0;

  // Levels 0 asks for the full chain down to 1x1.
  virtual TDeviceResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                      TDeviceFormat format, TDevicePool pool, TTextureId& texture) = 0;
  virtual void ReleaseTexture(TTextureId texture) = 0;
  virtual uint32_t GetLevelCount(TTextureId texture) = 0;
  virtual TDeviceResult GetLevelDesc(TTextureId texture, uint32_t level, TTextureLevelDesc& desc) = 0;
  // Locks the whole level.
  virtual TDeviceResult LockRect(TTextureId texture, uint32_t level, TLockedRect& locked, uint32_t lockFlags) = 0;
  virtual TDeviceResult UnlockRect(TTextureId texture, uint32_t level) = 0;
  virtual TDeviceResult SetTexture(uint32_t stage, TTextureId texture) = 0;
  virtual TTextureId GetTexture(uint32_t stage) = 0;

  virtual TDeviceResult CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t vertexFormat, TDevicePool pool,
                                           TBufferId& buffer) = 0;
  virtual TDeviceResult CreateIndexBuffer(uint32_t bytes, uint32_t usage, TDeviceFormat indexFormat,
                                          TDevicePool pool, TBufferId& buffer) = 0;
  virtual void ReleaseBuffer(TBufferId buffer) = 0;
  // Bytes 0 locks from offset to the end. Discard gives the buffer fresh
  // storage (draws already issued keep the old contents); NoOverwrite promises
  // not to touch data that issued draws use, and keeps the contents.
  virtual TDeviceResult Lock(TBufferId buffer, uint32_t offset, uint32_t bytes, void*& data, uint32_t lockFlags) = 0;
  virtual TDeviceResult Unlock(TBufferId buffer) = 0;
  // Unlock, telling the device that of the locked bytes only those from offset
  // (counted from the buffer's start) for bytes were written (bytes 0: none),
  // so it need send no others. After a Discard lock the rest is undefined. A
  // device that has no use for the hint unlocks as Unlock does.
  virtual TDeviceResult UnlockWritten(TBufferId buffer, uint32_t /*offset*/, uint32_t /*bytes*/) {
    return Unlock(buffer);
  }

  virtual TDeviceResult SetStreamSource(uint32_t stream, TBufferId buffer, uint32_t stride) = 0;
  // Index values are relative to baseVertexIndex.
  virtual TDeviceResult SetIndices(TBufferId buffer, uint32_t baseVertexIndex) = 0;
  virtual TDeviceResult SetVertexFormat(uint32_t vertexFormat) = 0;
  virtual TDeviceResult DrawPrimitive(TPrimitiveKind kind, uint32_t startVertex, uint32_t primitiveCount) = 0;
  virtual TDeviceResult DrawIndexedPrimitive(TPrimitiveKind kind, uint32_t minIndex, uint32_t vertexCount,
                                             uint32_t startIndex, uint32_t primitiveCount) = 0;

  // Reads the back buffer as it is now (before Present shows it).
  virtual TDeviceResult ReadBackBuffer(TRgbImage& image) = 0;
  // When on, every Present first keeps the back buffer in PresentedFrame.
  virtual void SetFrameCapture(bool enable) = 0;
  virtual const TRgbImage& PresentedFrame() const = 0;
};

// ---- The system that creates devices -------------------------------------------------

class TGraphicsSystem {
 public:
  virtual ~TGraphicsSystem() = default;

  virtual TDeviceResult GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) = 0;
  // Ok when a resource of that kind and usage can have checkFormat on a
  // device whose display uses adapterFormat; NotAvailable otherwise.
  virtual TDeviceResult CheckDeviceFormat(uint32_t adapter, TDeviceType deviceType, TDeviceFormat adapterFormat,
                                          uint32_t usage, TResourceKind kind, TDeviceFormat checkFormat) = 0;
  // One device at a time draws into the system's window.
  virtual TDeviceResult CreateDevice(uint32_t adapter, TDeviceType deviceType, uint32_t behaviorFlags,
                                     const TPresentParameters& parameters,
                                     std::unique_ptr<TGraphicsDevice>& device) = 0;
};
