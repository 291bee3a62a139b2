// OpenGL entry points beyond version 1.1, looked up through SDL once a
// context is current, so the code links against nothing but libGL's 1.1 core.
#pragma once

#include <SDL_opengl.h>

struct TGLFunctions {
  // A compatibility-profile entry point that glext headers do not type.
  using TClientActiveTexture = void(APIENTRY*)(GLenum);

  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  TClientActiveTexture ClientActiveTexture = nullptr;
  PFNGLDRAWRANGEELEMENTSPROC DrawRangeElements = nullptr;
  PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
  PFNGLSECONDARYCOLORPOINTERPROC SecondaryColorPointer = nullptr;
  PFNGLPROVOKINGVERTEXPROC ProvokingVertex = nullptr;  // optional
  // Fences (GL 3.2 or ARB_sync); FenceSync is null when the context has none.
  PFNGLFENCESYNCPROC FenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC ClientWaitSync = nullptr;
  PFNGLDELETESYNCPROC DeleteSync = nullptr;

  // Looks every entry point up in the current context; false when a required one is missing.
  bool Load();
};
