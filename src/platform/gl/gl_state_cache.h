// What the OpenGL device last sent to GL, value by value, so that a state set
// again to the value GL already holds costs no GL call (llvmpipe, for one,
// flushes queued drawing on many state calls, changed or not). Every value
// starts unknown, in a new context or after Forget, and is sent on first use.
#pragma once

#include <SDL_opengl.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/gl/gl_functions.h"
#include "platform/graphics_device.h"
#include "platform/graphics_device_state.h"

// One value as GL holds it. T is a plain record without padding bytes.
template <class T>
class TSent {
 public:
  // True when GL does not hold value yet: the caller sends it, and from now
  // on GL counts as holding it.
  bool Changes(const T& value) {
    if (Known && SameBits(Held, value)) return false;
    Held = value;
    Known = true;
    return true;
  }
  // The value GL holds, nullptr when unknown.
  const T* Value() const { return Known ? &Held : nullptr; }
  void Forget() { Known = false; }

 private:
  T Held{};
  bool Known = false;
};

// Values of one kind told apart by a GL name (a capability, a parameter).
template <class T>
class TSentByName {
 public:
  bool Changes(GLenum name, const T& value) {
    auto [slot, added] = Held.try_emplace(name, value);
    if (!added && SameBits(slot->second, value)) return false;
    slot->second = value;
    return true;
  }
  void Forget(GLenum name) { Held.erase(name); }
  void Forget() { Held.clear(); }

 private:
  std::unordered_map<GLenum, T> Held;
};

using TGLColor = std::array<GLfloat, 4>;

class TGLStateCache {
 public:
  explicit TGLStateCache(const TGLFunctions& gl) : Gl(&gl) {}

  // Nothing is known: a new context, or one whose state is to be rebuilt.
  void Forget();

  // glEnable / glDisable of a capability that is not per texture unit.
  void Switch(GLenum capability, bool on);
  void LoadMatrix(GLenum mode, const TDeviceMatrix& matrix);
  void MatrixMode(GLenum mode);

  // Texture units: each call selects its unit only when it has to send.
  void UnitSwitch(uint32_t unit, GLenum capability, bool on);
  void BindTexture(uint32_t unit, GLuint texture);
  void TexEnv(uint32_t unit, GLenum name, GLint value);
  void TexEnvScale(uint32_t unit, GLenum name, GLfloat value);
  void TexEnvColor(uint32_t unit, const TGLColor& color);
  void TexGen(uint32_t unit, GLenum coordinate, GLint mode);
  // Whether the unit still needs its constant eye planes; true only once.
  bool NeedsEyePlanes(uint32_t unit) { return Units[unit].EyePlanes.Changes(true); }
  void SelectUnit(uint32_t unit);
  // Binds texture on the active unit, for the calls that work on the bound texture.
  void BindForEditing(GLuint texture);
  // Sampling parameters of the texture bound to the unit.
  void TexParameter(uint32_t unit, GLenum name, GLint value);
  void TexBorderColor(uint32_t unit, const TGLColor& color);
  // A texture object deleted, or a name made anew: GL unbinds a deleted
  // texture everywhere, and a new object has its own parameters.
  void ForgetTexture(GLuint texture);

  // Context-wide values the device compares and sends itself.
  struct TAlphaFunc {
    GLenum Function;
    GLfloat Reference;
  };
  struct TStencilFunc {
    GLenum Function;
    GLint Reference;
    GLuint Mask;
  };
  TSent<std::array<GLint, 4>> Viewport, Scissor;
  TSent<std::array<GLdouble, 2>> DepthRange;
  TSent<TGLColor> ClearColor;
  TSent<GLdouble> ClearDepth;
  TSent<GLint> ClearStencil;
  TSent<std::array<GLenum, 2>> BlendFunc;
  TSent<GLenum> BlendEquation;
  TSent<TAlphaFunc> AlphaFunc;
  TSent<GLenum> DepthFunc;
  TSent<GLboolean> DepthMask;
  TSent<GLenum> CullFace;
  TSent<GLenum> PolygonMode;
  TSent<GLenum> ShadeModel;
  TSent<std::array<GLboolean, 4>> ColorMask;
  TSent<GLfloat> PointSize;
  TSent<TStencilFunc> StencilFunc;
  TSent<std::array<GLenum, 3>> StencilOp;
  TSent<GLuint> StencilMask;
  TSent<GLint> FogMode;
  TSentByName<GLfloat> FogValues;  // start, end, density
  TSent<TGLColor> FogColor;
  TSent<GLenum> FogHint;
  TSent<TGLColor> LightModelAmbient;
  TSent<GLint> LightModelLocalViewer;
  // Material colours by property; colour tracking makes a tracked one unknown.
  TSentByName<TGLColor> MaterialColors;
  TSent<GLfloat> Shininess;
  TSent<GLenum> ColorTracking;  // 0: none
  // A light's parameters with the view they were specified through.
  struct TLightInView {
    TDeviceLight Light;
    TDeviceMatrix View;
  };
  std::array<TSent<TLightInView>, MaxDeviceLights> Lights;

 private:
  struct TUnit {
    TSentByName<bool> Switches;
    TSent<GLuint> Texture;
    TSentByName<GLint> Environment;
    TSentByName<GLfloat> Scales;
    TSent<TGLColor> EnvironmentColor;
    TSentByName<GLint> Generation;
    TSent<bool> EyePlanes;
  };
  // Sampling parameters live in the texture object.
  struct TTextureParameters {
    TSentByName<GLint> Values;
    TSent<TGLColor> BorderColor;
  };
  TTextureParameters* BoundParameters(uint32_t unit);

  const TGLFunctions* Gl;
  TSentByName<bool> Switches;
  TSent<GLenum> CurrentMatrixMode;
  TSent<TDeviceMatrix> Projection, Modelview;
  TSent<uint32_t> ActiveUnit;
  std::array<TUnit, MaxTextureStages> Units;
  std::unordered_map<GLuint, TTextureParameters> Textures;
};
