// The Direct3D-style back end's translations of the engine's rendering
// enumerations into graphics-device values.
#pragma once

#include <cstdint>

#include "math/vertex_format.h"
#include "platform/graphics_device.h"

struct TColorValue;
struct TLight;

namespace dx8 {

// Engine pixel formats 0..27; Unknown for 28, 29 and anything else.
TDeviceFormat DeviceFormat(int32_t pixelFormat);
// The engine number of a device format; 0 for formats without one.
int32_t EngineFormat(TDeviceFormat format);
// Bits per pixel of a device format; 0 for formats not listed.
int32_t FormatBits(uint32_t deviceFormat);
// Flexible vertex format of a vertex format code; blend weights 1..5 replace the position code.
uint32_t VertexFormatCode(TVertexFormat format);

TCull Cull(int32_t mode);
TCompare Compare(int32_t func);
TBlendOp BlendOp(int32_t op);
TBlend Blend(int32_t factor);
TTextureOp TextureOp(int32_t op);
TTextureAddress Address(int32_t mode);
TTextureFilter Filter(int32_t filter);
// A stage's coordinate index: the set in the low byte, generation in the high byte.
uint32_t TexCoordIndex(int32_t index);
uint32_t LockFlags(int32_t lockMode);
TFillMode Fill(int32_t mode);
TShadeMode Shade(int32_t mode);

// Kinds 0 directional, 1 point, 4 spot; the reference vector is dropped.
TDeviceLight DeviceLight(const TLight& light);
TDeviceColor DeviceColor(const TColorValue& color);

}  // namespace dx8
