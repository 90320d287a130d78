/*
 * Turns texture stages, maps, images and matrices into OpenGL state and uploads. A multi-texture
 * stage selects one unit after another and dispatches its stages; a texture map binds its texture,
 * sends the sampler settings and dispatches its image, which is uploaded into whatever texture is
 * bound at that moment. Binding therefore has to come before both other steps. The handlers share
 * the hooks pointer and, through it, the action's multi-texture flag, which tells a nested stage
 * to leave the active unit count alone.
 */
#include "XSOGLES/ZymOglDrawTextures.h"

#include <GL/gl.h>

#include "XS/XImage.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/ZymActionMethods.h"
#include "XSOGLES/XOglTexturePixels.h"
#include "XSOGLES/Xgl.h"

bool g_bTextureFilterAnisotropic = false;

namespace {

const ZymOglTextureDrawHooks* l_pTextureHooks = nullptr;

// By AddressMode: invalid, repeat, mirror, clamp, border.
constexpr uint32_t l_AddrMap[] = {0, GL_REPEAT, 0x8370 /* GL_MIRRORED_REPEAT */, GL_CLAMP_TO_EDGE,
                                  0x812D /* GL_CLAMP_TO_BORDER */};
// By FilterMode: none, nearest, linear, anisotropic.
constexpr uint32_t l_FilterMap[] = {GL_NEAREST, GL_NEAREST, GL_LINEAR, GL_LINEAR};

constexpr uint32_t kMaxAnisotropyExt = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY_EXT

// An index past the end gives 0, the value SetTexParameter takes as "do not send", so an
// out-of-range mode leaves the texture's current setting in place.
template <class T, size_t N>
uint32_t LookupGlEnum(const T (&table)[N], uint32_t index) {
  return index < N ? table[index] : 0;
}

uint32_t DrawFlags(XActionBase* pAction) {
  if (!l_pTextureHooks || !l_pTextureHooks->m_pGetFlags) return 0;
  uint32_t* p = l_pTextureHooks->m_pGetFlags(pAction);
  return p ? *p : 0;
}

// Changes this one bit only; the action's other flags in the same word are kept.
void SetMultiTexture(XActionBase* pAction, bool bOn) {
  if (!l_pTextureHooks || !l_pTextureHooks->m_pGetFlags) return;
  if (uint32_t* p = l_pTextureHooks->m_pGetFlags(pAction))
    *p = bOn ? (*p | kZymOglFlagMultiTexture) : (*p & ~kZymOglFlagMultiTexture);
}

bool IsMultiTexture(XActionBase* pAction) { return (DrawFlags(pAction) & kZymOglFlagMultiTexture) != 0; }

void SetTexParameter(uint32_t name, uint32_t value) {
  if (value) glTexParameteri(GL_TEXTURE_2D, name, (GLint)value);
}

// How a format is uploaded.
struct UploadFormat {
  uint32_t pixelBytes;
  // Row alignment for GL_UNPACK_ALIGNMENT. Three-byte pixels need 1: a tightly packed row of 3
  // pixels is 9 bytes, and with an alignment of 4 OpenGL would look for the next row at byte 12.
  GLint alignment;
  // Also compared with what the driver reports in HoldsLevel; if the driver names another format,
  // the level is simply specified again.
  GLint internalFormat;
  GLenum format;
  GLenum type;
};

// On false *p is left unwritten, so the caller must not read it.
bool GetUploadFormat(ImageFormat format, UploadFormat* p) {
  switch (format) {
    case kImageFormat_R8G8B8:
      *p = {3, 1, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE};
      return true;
    case kImageFormat_A8R8G8B8:
    case kImageFormat_X8R8G8B8:
      *p = {4, 4, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
      return true;
    case kImageFormat_A1R5G5B5:
      *p = {2, 2, GL_RGBA, GL_RGBA, kImageGlType_A1R5G5B5};
      return true;
    case kImageFormat_A8:
      *p = {1, 1, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE};
      return true;
    default:
      return false;
  }
}

// Whether the bound texture's level already has this size and format: its
// pixels are then replaced in place rather than its storage made anew.
bool HoldsLevel(GLint level, GLint internalFormat, uint32_t width, uint32_t height) {
  GLint w = 0, h = 0, format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
  // A level that was never specified reports size 0 and fails here, which sends a first upload to
  // glTexImage2D. The sign tests come first so that the casts to unsigned are meaningful.
  if (w <= 0 || h <= 0 || (uint32_t)w != width || (uint32_t)h != height) return false;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT, &format);
  return format == internalFormat;
}

}  // namespace

// Only the pointer is stored, so the structure must outlive its use here, until another pointer or
// null replaces it.
void ZymOglSetTextureDrawHooks(const ZymOglTextureDrawHooks* pHooks) { l_pTextureHooks = pHooks; }

uint32_t ZymOglAddressMode(AddressMode mode) { return LookupGlEnum(l_AddrMap, mode); }
uint32_t ZymOglFilterMode(FilterMode mode) { return LookupGlEnum(l_FilterMap, mode); }

// Wrap and filter values belong to the bound texture object, so the caller must have bound the
// right one. A disabled stage returns before any of them is sent.
void SetStaticTextureStageSettings(XTextureStage* pStage) {
  if (!pStage->GetEnable()) {
    Xgl::xglDisableTexturing();
    return;
  }
  Xgl::xglEnableTexturing(GL_TEXTURE_2D);
  SetTexParameter(GL_TEXTURE_WRAP_S, ZymOglAddressMode(pStage->GetAddressModeS()));
  SetTexParameter(GL_TEXTURE_WRAP_T, ZymOglAddressMode(pStage->GetAddressModeT()));
  SetTexParameter(GL_TEXTURE_MAG_FILTER, ZymOglFilterMode(pStage->GetMagFilter()));
  SetTexParameter(GL_TEXTURE_MIN_FILTER, ZymOglFilterMode(pStage->GetMinFilter()));
  if (g_bTextureFilterAnisotropic) glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropyExt, pStage->GetMaxAnisotropy());
}

int32_t SetDynamicTextureStageSettings(XActionBase* pAction, XTextureStage* pStage) {
  if (XTextureGen* pGen = pStage->GetTextureGen()) return pAction->Dispatch(pGen);
  // Without a generator, coordinate generation left on by an earlier stage would otherwise still
  // apply to this one.
  Xgl::xglDisableAllTexGen();
  return ZYM_OK;
}

int32_t ZymOglDrawTextureStage(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XTextureStage* pStage = static_cast<XTextureStage*>(pContainer);
  // A lone stage uses one unit. Inside a multi-texture stage the count is already set for all its
  // stages and must not fall back to 1.
  if (!IsMultiTexture(pAction)) Xgl::xglSetActiveTextureCount(1);
  SetStaticTextureStageSettings(pStage);
  return SetDynamicTextureStageSettings(pAction, pStage);
}

int32_t ZymOglDrawTextureMap(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XTextureMap* pMap = static_cast<XTextureMap*>(pContainer);
  XImage* pImage = pMap->GetTexture();
  if (!pImage) {
    Xgl::xglDisableTexturing();
    return ZYM_OK;
  }
  bool bUpload = false;
  // Handle 0 means no texture has been created yet; glGenTextures does not hand out 0.
  if (pMap->GetApiHandle() == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // OpenGL may reuse the number of a deleted texture, so pixel notes kept under this name could
    // describe an earlier one.
    XOglTexturePixels::Forget(name);
    if (l_pTextureHooks && l_pTextureHooks->m_pRegisterTexture)
      l_pTextureHooks->m_pRegisterTexture(pAction, pMap, name);
    pMap->SetApiHandle(name);
    bUpload = true;
  }
  // Also tested for a texture just created, so a new map with a changed image uploads once now and
  // not again on the next draw.
  if (pImage->GetContainerFlags() & kContainerFlag_Changed) {
    pImage->SetContainerFlags(pImage->GetContainerFlags() & ~kContainerFlag_Changed);
    bUpload = true;
  }
  glBindTexture(GL_TEXTURE_2D, pMap->GetApiHandle());
  if (bUpload) {
    // The settings must go before the image: ZymOglDrawImage reads the wrap modes back and may
    // replace the filters with GL_NEAREST, which sending the settings afterwards would undo.
    const int32_t r = ZymOglDrawTextureStage(pAction, pMap);
    if (r < 0) return r;
    pAction->Dispatch(pImage);
  } else {
    // Wrap and filters stay with the texture object, but coordinate generation belongs to the unit
    // and has to be set again on each draw.
    SetDynamicTextureStageSettings(pAction, pMap);
  }
  if (pMap->GetEnable())
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
  else
    Xgl::xglDisableTexturing();
  return ZYM_OK;
}

int32_t ZymOglDrawOglTextureMap(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglTextureMap* pMap = static_cast<XOglTextureMap*>(pContainer);
  if (!IsMultiTexture(pAction)) Xgl::xglSetActiveTextureCount(1);
  const int32_t r = ZymOglDrawTextureMap(pAction, pMap);
  // Without an image texturing was just turned off, so the environment is not touched.
  if (!pMap->GetTexture()) return r;
  GLint mode = 0;
  switch (pMap->GetBlend()) {
    case kOglBlendReplace:
      mode = GL_REPLACE;
      break;
    case kOglBlendModulate:
      mode = GL_MODULATE;
      break;
    case kOglBlendDecal:
      mode = GL_DECAL;
      break;
    case kOglBlendBlend:
      // GL_BLEND mixes towards this constant colour. The call reads four floats starting at r, so
      // the colour's components must lie one after another.
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, &pMap->GetBlendColor().r);
      mode = GL_BLEND;
      break;
    case kOglBlendAdd:
      mode = GL_ADD;
      break;
  }
  // A blend value with no mode leaves the environment as it is.
  if (mode) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
  return r;
}

int32_t ZymOglDrawMultiTextureStage(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XMultiTextureStage* pMulti = static_cast<XMultiTextureStage*>(pContainer);
  // Set before the dispatches so that the nested handlers see it and keep the unit count chosen
  // below.
  SetMultiTexture(pAction, true);
  // Stages beyond the units the driver offers cannot be drawn.
  uint32_t n = pMulti->GetTextureStages().GetCount();
  const uint32_t units = Xgl::g_pApiState->GetUnitCount();
  // With 4 stages and 2 units, stages 0 and 1 are drawn and the other two are skipped.
  if (n > units) n = units;
  Xgl::xglSetActiveTextureCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    Xgl::xglActiveTexture(i);
    // An empty entry still occupies its unit, so the stages after it keep their unit numbers.
    if (XTextureStage* pStage = pMulti->GetTextureStages()[i])
      pAction->Dispatch(pStage);
    else
      Xgl::xglDisableTexturing();
    Xgl::xglSyncTextureEnable(i);
  }
  // Later texture calls expect unit 0 to be the active one.
  Xgl::xglActiveTexture(0);
  SetMultiTexture(pAction, false);
  return ZYM_OK;
}

// Uploads into the texture bound on the active unit. An unsupported format is refused before any
// OpenGL call; a bad level stops the loop, leaving the levels before it uploaded.
int32_t ZymOglDrawImage(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XImage* pImage = static_cast<const XImage*>(pContainer);
  UploadFormat f;
  if (!GetUploadFormat(pImage->GetFormat(), &f)) return ZYM_E_NOTIMPL;
  glPixelStorei(GL_UNPACK_ALIGNMENT, f.alignment);
  const uint8_t* pData = pImage->GetData().GetData();
  for (uint32_t i = 0; i < pImage->GetMipLevels(); ++i) {
    // The level's size, offset and bytes as the image lays them out, checked
    // against its data: OpenGL reads width × height pixels from there.
    XImageLevel level;
    if (!pImage->GetLevel(i, &level)) return ZYM_E_FAIL;
    // Rows wider than the level's pixels (padded strides) are stepped over
    // by their stride; a stride that is no whole number of pixels cannot be.
    const uint32_t rowBytes = level.m_nWidth * f.pixelBytes;
    // For example, 6 pixels of 4 bytes make 24 bytes; with a stride of 32 the row length becomes
    // 32 / 4 = 8 pixels.
    if (level.m_nStride != rowBytes) {
      if (level.m_nStride % f.pixelBytes != 0) return ZYM_E_FAIL;
      glPixelStorei(GL_UNPACK_ROW_LENGTH, (GLint)(level.m_nStride / f.pixelBytes));
    }
    if (HoldsLevel((GLint)i, f.internalFormat, level.m_nWidth, level.m_nHeight))
      glTexSubImage2D(GL_TEXTURE_2D, (GLint)i, 0, 0, (GLsizei)level.m_nWidth, (GLsizei)level.m_nHeight, f.format,
                      f.type, pData + level.m_nOffset);
    else
      glTexImage2D(GL_TEXTURE_2D, (GLint)i, f.internalFormat, (GLsizei)level.m_nWidth, (GLsizei)level.m_nHeight, 0,
                   f.format, f.type, pData + level.m_nOffset);
    // The row length is context state and would skew the next level and later uploads if left set.
    if (level.m_nStride != rowBytes) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  // The handler is given only the image, so it asks OpenGL which texture received the pixels; 0
  // means none is bound.
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  if (name > 0) {
    XOglTexturePixels::Note((uint32_t)name, pImage);
    // Every texel one colour: a linear filter gives that colour wherever it
    // samples, the nearest filter too and more cheaply. A border colour is
    // another texel, which a linear filter mixes in at the edges.
    GLint wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    const GLint kClampToBorder = 0x812D;
    if (XOglTexturePixels::IsUniform((uint32_t)name) && wrapS != kClampToBorder && wrapT != kClampToBorder) {
      // Not permanent: the next upload through an enabled texture map sends the stage's own
      // filters again first.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
  }
  return ZYM_OK;
}

// Loads the active unit's texture matrix from the sixteen floats starting at m11. The matrix mode
// is afterwards GL_MODELVIEW, whatever it was before.
int32_t ZymOglDrawTextureMatrix(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XTextureMatrix* p = static_cast<const XTextureMatrix*>(pContainer);
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(&p->GetMatrix().m11);
  glMatrixMode(GL_MODELVIEW);
  return ZYM_OK;
}

// The placement's own action method runs first, and the container is then loaded as an
// XTextureMatrix, so the order matters if that method updates the matrix.
int32_t ZymOglDrawTexturePlacement2D(XActionBase* pAction, XContainer* pContainer) {
  ZymActionTexturePlacement2D(pAction, pContainer);
  return ZymOglDrawTextureMatrix(pAction, pContainer);
}

// Returning ZYM_OK lets a stage that has a generator carry on as drawn.
int32_t ZymOglDrawTextureGen(XActionBase*, XContainer*) { return ZYM_OK; }

int32_t ZymOglDrawGenericTextureGen(XActionBase*, XContainer*) { return ZYM_OK; }
