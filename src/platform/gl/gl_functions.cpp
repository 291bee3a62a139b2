// OpenGL entry points beyond version 1.1.
#include "platform/gl/gl_functions.h"

#include <SDL_video.h>

namespace {

template <class Function>
bool Find(Function& function, const char* name) {
  // The pointer is stored even when the look-up fails, so a missing function is left null.
  function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
  return function != nullptr;
}

}  // namespace

bool TGLFunctions::Load() {
  // Bitwise & instead of && makes every look-up run, so each pointer is filled even after one of
  // them fails.
  bool found = Find(GenBuffers, "glGenBuffers") & Find(DeleteBuffers, "glDeleteBuffers") &
               Find(BindBuffer, "glBindBuffer") & Find(BufferData, "glBufferData") &
               Find(BufferSubData, "glBufferSubData") & Find(ActiveTexture, "glActiveTexture") &
               Find(ClientActiveTexture, "glClientActiveTexture") &
               Find(DrawRangeElements, "glDrawRangeElements") & Find(BlendEquation, "glBlendEquation") &
               Find(SecondaryColorPointer, "glSecondaryColorPointer");
  // The result is not counted, because callers test ProvokingVertex for null before using it.
  Find(ProvokingVertex, "glProvokingVertex");
  // A look-up may succeed for what the driver does not offer: the extension decides.
  const bool fences = SDL_GL_ExtensionSupported("GL_ARB_sync") && Find(FenceSync, "glFenceSync") &&
                      Find(ClientWaitSync, "glClientWaitSync") && Find(DeleteSync, "glDeleteSync");
  // LimitQueuedFrames tests only FenceSync, so clearing it stops the other two sync functions from
  // being used.
  if (!fences) FenceSync = nullptr;
  return found;
}
