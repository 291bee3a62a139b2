// The engine's rendering vocabulary: the enumerations handed to the renderer
// (back ends translate them into device values), the camera and view records,
// one drawing pass, and the primitive table that mesh constructors read.
#pragma once

#include <array>
#include <cstdint>

#include "math/matrix.h"

class TMaterial;

// What a pixel format is asked for (FindSupportedFormat, IsFormatSupported).
namespace format_usage {
enum : int32_t { Texture = 0, RenderTarget = 1, DepthStencil = 2, VolumeTexture = 3, CubeTexture = 4 };
}

// Index into PrimitiveTypes; kinds 6..8 draw as triangle fans.
namespace primitive_kind {
enum : int32_t { PointList = 0, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan, Count = 9 };
}

namespace blend_factor {
enum : int32_t {
  Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha,
  DestColor, InvDestColor, SrcAlphaSaturated, BothSrcAlpha, BothInvSrcAlpha,
};
}

namespace blend_op {
enum : int32_t { Add = 0, Subtract, RevSubtract, Min, Max };
}

namespace compare_func {
enum : int32_t { Never = 0, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
}

namespace cull_mode {
enum : int32_t { None = 0, Clockwise, CounterClockwise };
}

namespace texture_filter {
enum : int32_t { None = 0, Point, Linear, Anisotropic };
}

namespace texture_address {
enum : int32_t { Wrap = 0, Mirror, Clamp, Border, MirrorOnce };
}

namespace texture_op {
enum : int32_t {
  Disable = 0, SelectArg1, SelectArg2, Modulate, Modulate2x, Modulate4x, Add, AddSigned,
  AddSigned2x, Subtract, AddSmooth, BlendDiffuseAlpha, BlendTextureAlpha, BlendFactorAlpha,
  BlendTextureAlphaPremultiplied, BlendCurrentAlpha, Premodulate, ModulateAlphaAddColor,
  ModulateColorAddAlpha, ModulateInvAlphaAddColor, ModulateInvColorAddAlpha, BumpEnvMap,
  BumpEnvMapLuminance, DotProduct3, MultiplyAdd, Lerp,
};
}

// Texture arguments pass through to the device unchanged.
namespace texture_arg {
enum : int32_t { Diffuse = 0, Current, Texture, Factor, Specular, Temp, Complement = 16, AlphaReplicate = 32 };
}

// The high byte of a stage's TexCoordIndex; the low byte is the coordinate set.
namespace texcoord_gen {
enum : int32_t { PassThrough = 0, CameraSpaceNormal, CameraSpacePosition, CameraSpaceReflection };
}

namespace fill_mode {
enum : int32_t { Point = 1, Wireframe, Solid };
}

namespace shade_mode {
enum : int32_t { Flat = 1, Gouraud, Phong };
}

namespace fog_mode {
enum : int32_t { Off = 0, Linear, LinearRange, Table };
}

namespace specular_mode {
enum : int32_t { Off = 0, On, LocalViewer };
}

namespace lock_mode {
enum : int32_t { Plain = 0, Discard, NoOverwrite };
}

// Bits of Clear's flags.
namespace clear_flag {
enum : int32_t { Target = 1, ZBuffer = 2, Stencil = 4 };
}

// RendererState: drawing and clearing happen only in Running and DeviceReady.
namespace renderer_state {
enum : int32_t { Running = 0, NoDevice = 1, DeviceReady = 2, DeviceLost = 3, NeedsRestore = 4, NoBackEnd = 5 };
}

// Device codes of the primitive kinds, filled by the back end's constructor.
// Mesh constructors take entry TriangleList, TriangleStrip or LineStrip.
extern std::array<int32_t, primitive_kind::Count> PrimitiveTypes;

struct TCamera {
  float X = 0, Y = 0, Z = 0;
  float FieldOfView = 0;  // horizontal, radians
  float Pitch = 0;        // about X
  float Yaw = 0;          // about Y
  float Roll = 0;         // carried along, not used by the renderer
};

// The view block handed to every mesh fill: clip distances, projection
// parameters, the last camera, the combined matrix and the viewport size.
struct TRenderView {
  float Near = 5.0f;
  float Far = 65536.0f;
  float FieldOfView = 0;
  float Aspect = 0;
  float AspectFactor = 1.0f;
  TCamera Camera;
  TMatrix4 ViewProjection = MatrixIdentity;  // ViewMatrix * ProjectionMatrix
  int32_t ViewportWidth = 0;
  int32_t ViewportHeight = 0;
};

// One drawing pass of an item's mesh; the defaults are the default pass.
struct TRenderPass {
  int32_t SrcBlend = blend_factor::One;
  int32_t DestBlend = blend_factor::Zero;  // (One, Zero) draws without blending
  bool Fog = true;                         // only while the renderer's fog is on
  bool DepthWrite = true;
  int32_t DepthFunc = compare_func::LessEqual;
  int32_t AlphaFunc = compare_func::Always;  // Always turns the alpha test off
  int32_t AlphaRef = 0;
  TMaterial* Material = nullptr;  // owned by the renderer's registry
};

// The fields of a mesh that the renderer reads to draw it. Every mesh
// generator derives from it; the mesh manager sets VertexStart and IndexStart
// when it writes the mesh into a stream.
struct TRenderMesh {
  int32_t IndexStart = 0;
  int32_t VertexStart = 0;
  int32_t PrimitiveCount = 0;
  int32_t PrimitiveType = 0;  // a device code from PrimitiveTypes
  int32_t VertexCount = 0;
  int32_t IndexCount = 0;
  int32_t BatchCount = 1;
  int32_t BatchVertexStep = 0;  // base-vertex increment between batches
  int32_t VertexRange = 0;      // vertices one batch references
};
