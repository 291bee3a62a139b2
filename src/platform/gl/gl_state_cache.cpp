// What the OpenGL device last sent to GL: the calls that go through a texture
// unit or the texture bound to it.
#include "platform/gl/gl_state_cache.h"

// Replaces the whole cache with a fresh one on the same function table. Every value, unit record
// and texture's parameters become unknown and are sent on next use.
void TGLStateCache::Forget() { *this = TGLStateCache(*Gl); }

void TGLStateCache::Switch(GLenum capability, bool on) {
  // Calling Switch(GL_BLEND, true) twice sends glEnable only once.
  if (Switches.Changes(capability, on)) on ? glEnable(capability) : glDisable(capability);
}

void TGLStateCache::MatrixMode(GLenum mode) {
  if (CurrentMatrixMode.Changes(mode)) glMatrixMode(mode);
}

void TGLStateCache::LoadMatrix(GLenum mode, const TDeviceMatrix& matrix) {
  // Projection and modelview are compared separately, and the matrix mode is changed only when a
  // load has to be sent.
  if (!(mode == GL_PROJECTION ? Projection : Modelview).Changes(matrix)) return;
  MatrixMode(mode);
  glLoadMatrixf(&matrix.M[0][0]);
}

void TGLStateCache::SelectUnit(uint32_t unit) {
  if (ActiveUnit.Changes(unit)) Gl->ActiveTexture(GL_TEXTURE0 + unit);
}

void TGLStateCache::UnitSwitch(uint32_t unit, GLenum capability, bool on) {
  if (!Units[unit].Switches.Changes(capability, on)) return;
  SelectUnit(unit);
  on ? glEnable(capability) : glDisable(capability);
}

void TGLStateCache::BindTexture(uint32_t unit, GLuint texture) {
  if (!Units[unit].Texture.Changes(texture)) return;
  SelectUnit(unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Reuses whichever unit is already active to avoid an ActiveTexture call, or unit 0 when that is
// unknown. It records the binding, so a later BindTexture of the same texture on that unit sends
// nothing.
void TGLStateCache::BindForEditing(GLuint texture) {
  const uint32_t* active = ActiveUnit.Value();
  uint32_t unit = active ? *active : 0;
  SelectUnit(unit);
  BindTexture(unit, texture);
}

void TGLStateCache::TexEnv(uint32_t unit, GLenum name, GLint value) {
  if (!Units[unit].Environment.Changes(name, value)) return;
  SelectUnit(unit);
  glTexEnvi(GL_TEXTURE_ENV, name, value);
}

void TGLStateCache::TexEnvScale(uint32_t unit, GLenum name, GLfloat value) {
  if (!Units[unit].Scales.Changes(name, value)) return;
  SelectUnit(unit);
  glTexEnvf(GL_TEXTURE_ENV, name, value);
}

void TGLStateCache::TexEnvColor(uint32_t unit, const TGLColor& color) {
  if (!Units[unit].EnvironmentColor.Changes(color)) return;
  SelectUnit(unit);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color.data());
}

void TGLStateCache::TexGen(uint32_t unit, GLenum coordinate, GLint mode) {
  if (!Units[unit].Generation.Changes(coordinate, mode)) return;
  SelectUnit(unit);
  glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, mode);
}

TGLStateCache::TTextureParameters* TGLStateCache::BoundParameters(uint32_t unit) {
  // With the binding unknown there is no texture to file parameters under. A known binding, even
  // 0, gets its entry created on first use.
  const GLuint* bound = Units[unit].Texture.Value();
  return bound ? &Textures[*bound] : nullptr;
}

void TGLStateCache::TexParameter(uint32_t unit, GLenum name, GLint value) {
  TTextureParameters* parameters = BoundParameters(unit);
  // Without a known binding the value is sent every time and nothing is recorded. Only the unit is
  // selected here, so the texture must already be bound to it.
  if (parameters && !parameters->Values.Changes(name, value)) return;
  SelectUnit(unit);
  glTexParameteri(GL_TEXTURE_2D, name, value);
}

void TGLStateCache::TexBorderColor(uint32_t unit, const TGLColor& color) {
  TTextureParameters* parameters = BoundParameters(unit);
  if (parameters && !parameters->BorderColor.Changes(color)) return;
  SelectUnit(unit);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, color.data());
}

void TGLStateCache::ForgetTexture(GLuint texture) {
  Textures.erase(texture);
  for (TUnit& unit : Units) {
    const GLuint* bound = unit.Texture.Value();
    // Changes is called for its side effect: the unit now counts as holding texture 0.
    if (bound && *bound == texture) unit.Texture.Changes(0);
  }
}
