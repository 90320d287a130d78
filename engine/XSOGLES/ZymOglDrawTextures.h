// The OpenGL draw action's handlers of texture stages, texture maps, images
// and texture matrices. A texture stage sets the wanted texturing of the
// active unit in the state shadow and the sampling of the bound texture; a
// texture map creates its OpenGL texture on first use (its name goes to
// ApiHandle and to the API resource manager) and uploads its image, every
// mip level at its own size, on first use and whenever the image is marked
// changed (a level the texture holds at that size and format already has
// its pixels replaced in place); otherwise drawing it again only binds it. Sampler settings are
// sent with each upload.
//
// Addressing: repeat, mirror, clamp and border become GL_REPEAT,
// GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE and GL_CLAMP_TO_BORDER; filters none
// and nearest GL_NEAREST, linear and anisotropic GL_LINEAR; the mip filter
// is not applied. Values with no OpenGL counterpart (the invalid address
// mode, anything out of range) leave that setting alone.
//
// Uploaded formats: R8G8B8 (GL_RGB), A8R8G8B8 and X8R8G8B8 (GL_RGBA),
// A1R5G5B5 (GL_RGBA from GL_UNSIGNED_SHORT_1_5_5_5_REV words, the layout of
// XImage) and A8 (GL_ALPHA). Other formats, and images whose levels do not
// fit their data, are refused: nothing (more) is uploaded.
#pragma once

#include <cstdint>

#include "XCtr/XActionBase.h"
#include "XS/XTextureStage.h"

// What the texture handlers need of the draw action that runs them, given
// by that action: its flags word, whose bit kZymOglFlagMultiTexture is set
// while a multi-texture shader or stage is applied, and the registration
// of a new texture name with the API resource manager. Without hooks the
// flags read 0 and names are not registered.
struct ZymOglTextureDrawHooks {
  uint32_t* (*m_pGetFlags)(XActionBase* pAction);
  ZRESULT (*m_pRegisterTexture)(XActionBase* pAction, XTextureStage* pStage, uint32_t name);
};
void ZymOglSetTextureDrawHooks(const ZymOglTextureDrawHooks* pHooks);

constexpr uint32_t kZymOglFlagMultiTexture = 0x4;

// Whether the driver filters anisotropically; nothing sets it (false), so
// MaxAnisotropy is not sent.
extern bool g_bTextureFilterAnisotropic;

// The OpenGL enumerants of the sampler enumerations, 0 for values that
// have none.
uint32_t ZymOglAddressMode(AddressMode mode);
uint32_t ZymOglFilterMode(FilterMode mode);

// The sampling settings of a stage (texturing on the active unit, wrap and
// filters of the bound texture) and its texture-coordinate generation.
void SetStaticTextureStageSettings(XTextureStage* pStage);
int32_t SetDynamicTextureStageSettings(XActionBase* pAction, XTextureStage* pStage);

int32_t ZymOglDrawTextureStage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTextureMap(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawOglTextureMap(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawMultiTextureStage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawImage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTextureMatrix(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTexturePlacement2D(XActionBase* pAction, XContainer* pContainer);
// Texture-coordinate generation is not drawn on this back end.
int32_t ZymOglDrawTextureGen(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawGenericTextureGen(XActionBase* pAction, XContainer* pContainer);

// The method rows binding these handlers to the texture classes, in the order the
// draw action lists them: for the method table (ZYM_ACTION_METHODS) of an
// action that draws with them.
#define ZYM_OGL_DRAW_TEXTURE_METHODS                                                                                  \
  ZYM_ACTION_METHOD(XImage, ZymOglDrawImage), ZYM_ACTION_METHOD(XTextureGen, ZymOglDrawTextureGen),                   \
      ZYM_ACTION_METHOD(XGenericTextureGen, ZymOglDrawGenericTextureGen),                                             \
      ZYM_ACTION_METHOD(XTextureMatrix, ZymOglDrawTextureMatrix),                                                     \
      ZYM_ACTION_METHOD(XTexturePlacement2D, ZymOglDrawTexturePlacement2D),                                           \
      ZYM_ACTION_METHOD(XTextureStage, ZymOglDrawTextureStage), ZYM_ACTION_METHOD(XTextureMap, ZymOglDrawTextureMap), \
      ZYM_ACTION_METHOD(XOglTextureMap, ZymOglDrawOglTextureMap),                                                     \
      ZYM_ACTION_METHOD(XMultiTextureStage, ZymOglDrawMultiTextureStage)
