// Texture stage states in terms of the fixed-function texture units.
#include "platform/gl/gl_texture_stage.h"

#include <SDL_opengl.h>

#include "platform/gl/gl_state_cache.h"

namespace {

// Gives an enum's numeric value, which is used to index the stage state array and to compare
// against raw state words.
constexpr uint32_t U(auto value) { return static_cast<uint32_t>(value); }

// One half (RGB or alpha) of a unit's combiner. Args hold device texture arguments (a source in
// the low bits plus Complement/AlphaReplicate flags) for combiner slots 0, 1 and 2. Scale
// multiplies the result.
struct TCombine {
  GLenum Mode = GL_REPLACE;
  uint32_t Args[3] = {TextureArg::Current, TextureArg::Current, TextureArg::Current};
  GLfloat Scale = 1;
};

// GL_REPLACE reads only slot 0, so the zeroed slots 1 and 2 are sent but never used.
TCombine Select(uint32_t arg) { return {GL_REPLACE, {arg, 0, 0}, 1}; }
TCombine Two(GLenum mode, uint32_t a, uint32_t b, GLfloat scale = 1) { return {mode, {a, b, 0}, scale}; }
// GL_INTERPOLATE computes slot0*slot2 + slot1*(1-slot2). AlphaReplicate makes the weight its
// source's alpha even in the RGB half, so BlendTextureAlpha gives a1*texA + a2*(1-texA).
TCombine Interpolate(uint32_t a, uint32_t b, uint32_t weightAlpha) {
  return {GL_INTERPOLATE, {a, b, weightAlpha | TextureArg::AlphaReplicate}, 1};
}

// The combiner for an operation with arguments a0 (third), a1, a2. Operations
// a single combiner cannot express take the nearest one it can.
TCombine CombineFor(TTextureOp op, uint32_t a0, uint32_t a1, uint32_t a2) {
  switch (op) {
    case TTextureOp::SelectArg1: return Select(a1);
    case TTextureOp::SelectArg2: return Select(a2);
    case TTextureOp::Modulate:
    case TTextureOp::Premodulate:
    // Premodulate and MultiplyAdd come out as the plain product of arg1 and arg2, and a0 is not
    // used.
    case TTextureOp::MultiplyAdd: return Two(GL_MODULATE, a1, a2);
    case TTextureOp::Modulate2x: return Two(GL_MODULATE, a1, a2, 2);
    case TTextureOp::Modulate4x: return Two(GL_MODULATE, a1, a2, 4);
    case TTextureOp::Add:
    case TTextureOp::AddSmooth:
    case TTextureOp::ModulateAlphaAddColor:
    case TTextureOp::ModulateColorAddAlpha:
    case TTextureOp::ModulateInvAlphaAddColor:
    // AddSmooth and the modulate-then-add operations come out as the plain sum of arg1 and arg2.
    case TTextureOp::ModulateInvColorAddAlpha: return Two(GL_ADD, a1, a2);
    case TTextureOp::AddSigned: return Two(GL_ADD_SIGNED, a1, a2);
    case TTextureOp::AddSigned2x: return Two(GL_ADD_SIGNED, a1, a2, 2);
    case TTextureOp::Subtract: return Two(GL_SUBTRACT, a1, a2);
    case TTextureOp::BlendDiffuseAlpha: return Interpolate(a1, a2, TextureArg::Diffuse);
    case TTextureOp::BlendTextureAlpha:
    case TTextureOp::BlendTextureAlphaPremultiplied: return Interpolate(a1, a2, TextureArg::Texture);
    case TTextureOp::BlendFactorAlpha: return Interpolate(a1, a2, TextureArg::Factor);
    case TTextureOp::BlendCurrentAlpha: return Interpolate(a1, a2, TextureArg::Current);
    case TTextureOp::DotProduct3: return Two(GL_DOT3_RGBA, a1, a2);
    // Lerp weights by a0 itself, per channel unless a0 carries AlphaReplicate: a1*a0 + a2*(1-a0).
    case TTextureOp::Lerp: return {GL_INTERPOLATE, {a1, a2, a0}, 1};
    default: return Select(TextureArg::Current);  // disabled, bump mapping: pass the colour on
  }
}

// Only the low source bits decide; the flags are read by OperandFor. Diffuse and Specular both
// become the primary colour.
GLenum SourceFor(uint32_t arg) {
  switch (arg & TextureArg::SourceMask) {
    case TextureArg::Diffuse:
    case TextureArg::Specular: return GL_PRIMARY_COLOR;
    case TextureArg::Texture: return GL_TEXTURE;
    case TextureArg::Factor: return GL_CONSTANT;
    default: return GL_PREVIOUS;  // current, and the temporary register the units lack
  }
}

// The alpha half always reads alpha. In the RGB half, AlphaReplicate switches to alpha, and
// Complement turns x into 1-x. For example, Texture|Complement|AlphaReplicate in RGB gives
// GL_ONE_MINUS_SRC_ALPHA.
GLenum OperandFor(uint32_t arg, bool alpha) {
  bool complement = arg & TextureArg::Complement;
  if (alpha || (arg & TextureArg::AlphaReplicate)) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// All three source/operand pairs are sent even when the mode reads fewer, so each call fully
// determines that half of the unit.
void SetCombine(TGLStateCache& sent, uint32_t unit, const TCombine& combine, bool alpha) {
  static constexpr GLenum RgbSources[3] = {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB};
  static constexpr GLenum RgbOperands[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
  static constexpr GLenum AlphaSources[3] = {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA};
  static constexpr GLenum AlphaOperands[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
  sent.TexEnv(unit, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, static_cast<GLint>(combine.Mode));
  for (int i = 0; i < 3; ++i) {
    sent.TexEnv(unit, alpha ? AlphaSources[i] : RgbSources[i], static_cast<GLint>(SourceFor(combine.Args[i])));
    sent.TexEnv(unit, alpha ? AlphaOperands[i] : RgbOperands[i],
                static_cast<GLint>(OperandFor(combine.Args[i], alpha)));
  }
  // CombineFor only produces the scales 1, 2 and 4, the values GL accepts here.
  sent.TexEnvScale(unit, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, combine.Scale);
}

// MirrorOnce becomes plain mirrored repeat. Wrap and any unknown value repeat.
GLint WrapFor(uint32_t address) {
  switch (static_cast<TTextureAddress>(address)) {
    case TTextureAddress::Mirror:
    case TTextureAddress::MirrorOnce: return GL_MIRRORED_REPEAT;
    case TTextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case TTextureAddress::Border: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

// Linear and Anisotropic both count as linear; None and Point do not.
bool Smooth(uint32_t filter) { return filter >= U(TTextureFilter::Linear); }

// For example, MinFilter Linear with MipFilter Point gives GL_LINEAR_MIPMAP_NEAREST. MipFilter
// None ignores mip levels entirely.
GLint MinFilterFor(uint32_t minFilter, uint32_t mipFilter) {
  bool linear = Smooth(minFilter);
  if (mipFilter == U(TTextureFilter::None)) return linear ? GL_LINEAR : GL_NEAREST;
  if (Smooth(mipFilter)) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

}  // namespace

// Red is in bits 16-23, green in 8-15, blue in 0-7 and alpha in 24-31; the shift by 24 needs no
// mask. For example, 0x80FF0000 gives {1, 0, 0, 0.502}.
std::array<float, 4> UnpackArgb(uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

void ApplyTextureCombiner(TGLStateCache& sent, uint32_t unit, const TStageStates& stage, uint32_t textureFactor) {
  auto get = [&stage](TTextureStageState state) { return stage[U(state)]; };
  // The combine parameters below only take effect while the environment mode is GL_COMBINE.
  sent.TexEnv(unit, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  TCombine color = CombineFor(static_cast<TTextureOp>(get(TTextureStageState::ColorOp)),
                              get(TTextureStageState::ColorArg0), get(TTextureStageState::ColorArg1),
                              get(TTextureStageState::ColorArg2));
  TCombine alpha = CombineFor(static_cast<TTextureOp>(get(TTextureStageState::AlphaOp)),
                              get(TTextureStageState::AlphaArg0), get(TTextureStageState::AlphaArg1),
                              get(TTextureStageState::AlphaArg2));
  // GL_DOT3_RGBA is not accepted as an alpha combine mode, so the alpha half passes the current
  // alpha on instead.
  if (alpha.Mode == GL_DOT3_RGBA) alpha = Select(TextureArg::Current);
  SetCombine(sent, unit, color, false);
  SetCombine(sent, unit, alpha, true);
  // The constant colour is the source for every Factor argument.
  sent.TexEnvColor(unit, UnpackArgb(textureFactor));
}

void ApplyTextureSampling(TGLStateCache& sent, uint32_t unit, const TStageStates& stage, uint32_t levels) {
  auto get = [&stage](TTextureStageState state) { return stage[U(state)]; };
  // A texture with one level (or zero) gets no mip filter, because a mipmapping min filter on a
  // texture without its full level chain leaves it incomplete.
  uint32_t mipFilter = levels > 1 ? get(TTextureStageState::MipFilter) : U(TTextureFilter::None);
  sent.TexParameter(unit, GL_TEXTURE_MAG_FILTER, Smooth(get(TTextureStageState::MagFilter)) ? GL_LINEAR : GL_NEAREST);
  sent.TexParameter(unit, GL_TEXTURE_MIN_FILTER, MinFilterFor(get(TTextureStageState::MinFilter), mipFilter));
  sent.TexParameter(unit, GL_TEXTURE_WRAP_S, WrapFor(get(TTextureStageState::AddressU)));
  sent.TexParameter(unit, GL_TEXTURE_WRAP_T, WrapFor(get(TTextureStageState::AddressV)));
  // The border colour is sent only when an address mode uses it.
  if (get(TTextureStageState::AddressU) == U(TTextureAddress::Border) ||
      get(TTextureStageState::AddressV) == U(TTextureAddress::Border))
    sent.TexBorderColor(unit, UnpackArgb(get(TTextureStageState::BorderColor)));
}

void ApplyTexCoordGeneration(TGLStateCache& sent, uint32_t unit, uint32_t texCoordIndex) {
  // Only the high 16 bits are read; the coordinate set number in the low bits does not matter
  // here.
  uint32_t generation = texCoordIndex & TexCoordGen::Mask;
  static constexpr GLenum Coordinates[3] = {GL_S, GL_T, GL_R};
  static constexpr GLenum Switches[3] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R};
  // With generation off, the vertex's own coordinates are used.
  if (generation == TexCoordGen::PassThrough) {
    for (GLenum each : Switches) sent.UnitSwitch(unit, each, false);
    return;
  }
  // CameraSpaceReflection and any unlisted generation value both get the reflection map.
  GLint mode = generation == TexCoordGen::CameraSpaceNormal     ? GL_NORMAL_MAP
               : generation == TexCoordGen::CameraSpacePosition ? GL_EYE_LINEAR
                                                                 : GL_REFLECTION_MAP;
  if (mode == GL_EYE_LINEAR && sent.NeedsEyePlanes(unit)) {
    // Eye planes are taken through the current modelview matrix, and kept.
    static constexpr GLfloat Planes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}};
    // Eye planes are set on the active unit and transformed by the modelview matrix, so the unit
    // is selected and the modelview stack chosen first.
    sent.SelectUnit(unit);
    sent.MatrixMode(GL_MODELVIEW);
    // With identity loaded, the planes are stored exactly as given, in eye space. Popping restores
    // the matrix for later draws.
    glPushMatrix();
    glLoadIdentity();
    for (int i = 0; i < 3; ++i) glTexGenfv(Coordinates[i], GL_EYE_PLANE, Planes[i]);
    glPopMatrix();
  }
  // S, T and R all get the same mode and are switched on; Q is left alone.
  for (int i = 0; i < 3; ++i) {
    sent.TexGen(unit, Coordinates[i], mode);
    sent.UnitSwitch(unit, Switches[i], true);
  }
}
