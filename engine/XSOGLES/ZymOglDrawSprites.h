// The OpenGL draw action's handlers of sprite sets: many small textured
// quads (HUD elements, text, particles, billboards) held in parallel
// per-sprite arrays. Each enabled sprite becomes two triangles in
// fixed-point vertex arrays taken from the action's temporary buffer, and
// a set is drawn with one call (a multi-page set with one call per font
// page). Texture rectangles come from the current font: an XTexFont, or an
// XMultiTexFont for multi-page sets. A set too large for the temporary
// buffer is drawn in several calls, each as many sprites as fit; when not
// even one sprite fits, nothing is drawn.
//
// The handlers use the hooks and vertex state of ZymOglDrawGeometry.h.
#pragma once

#include <cstdint>

#include "XCtr/XActionBase.h"

// sin(2 pi i / 256) to six decimal places: rotations are quantised to
// 1/256 of a turn.
extern const float fSinTable[256];

// The table step of an angle in radians: (int)(angle * 40.743664) in float
// arithmetic, truncated toward zero, modulo 256.
uint8_t ZymOglSpriteAngleStep(float angle);

int32_t ZymOglDrawSpriteSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawBillboardSpriteSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawPlaneAlignedSpriteSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawParticleSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawMultiPageSpriteSet(XActionBase* pAction, XContainer* pContainer);

// The method rows binding these handlers to the sprite and particle sets, in the order the
// draw action lists them: for the method table (ZYM_ACTION_METHODS) of an
// action that draws with them.
#define ZYM_OGL_DRAW_SPRITE_METHODS                                               \
  ZYM_ACTION_METHOD(XSpriteSet, ZymOglDrawSpriteSet),                             \
      ZYM_ACTION_METHOD(XBillboardSpriteSet, ZymOglDrawBillboardSpriteSet),       \
      ZYM_ACTION_METHOD(XPlaneAlignedSpriteSet, ZymOglDrawPlaneAlignedSpriteSet), \
      ZYM_ACTION_METHOD(XMultiPageSpriteSet, ZymOglDrawMultiPageSpriteSet),       \
      ZYM_ACTION_METHOD(XParticleSet, ZymOglDrawParticleSet)
