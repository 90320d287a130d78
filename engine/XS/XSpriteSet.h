// Many small textured quads drawn from one shape. Each sprite shows the
// frame of the shape's texture font (XTexFont) named by its FrameNumber
// entry, centred on its Position entry, rotated by its Rotation entry
// (radians) and extending by its half-size along its x and y.
//
// The arrays are parallel, one entry per sprite; the sprite count is the
// length of FrameNumber. Position has one entry per sprite; Rotation and
// Enable none or one per sprite; Size and Color none, one shared by all or
// one per sprite. Without sizes a sprite has half-size (1, 1), without
// colours it is opaque white, without enables it is drawn (an Enable entry
// of 0 hides it). GetSpriteCount checks these lengths.
//
// Besides its fields the set keeps a sprites-changed byte: 1 when made, and
// set again by whoever edits the arrays; nothing here clears it. The four
// render-data fields are transient.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XS/XGeometry.h"

ZYM_DECLARE_CLASS(XSpriteSet);

class XSpriteSet : public XGeometry {
  ZYM_CONTAINER(XSpriteSet);

 public:
  explicit XSpriteSet(uint32_t id = c_class.GetId()) : XGeometry(id) {}

  ZymMF<uint8_t>& GetFrameNumber() { return m_FrameNumber; }
  const ZymMF<uint8_t>& GetFrameNumber() const { return m_FrameNumber; }
  ZymMF<XCoord3f>& GetPosition() { return m_Position; }
  const ZymMF<XCoord3f>& GetPosition() const { return m_Position; }
  ZymMF<float>& GetRotation() { return m_Rotation; }
  const ZymMF<float>& GetRotation() const { return m_Rotation; }
  ZymMF<XVector2f>& GetSize() { return m_Size; }
  const ZymMF<XVector2f>& GetSize() const { return m_Size; }
  ZymMF<XColor4ub>& GetColor() { return m_Color; }
  const ZymMF<XColor4ub>& GetColor() const { return m_Color; }
  ZymMF<uint8_t>& GetEnable() { return m_Enable; }
  const ZymMF<uint8_t>& GetEnable() const { return m_Enable; }

  uint32_t GetCurrentVBStride() const { return m_nCurrentVBStride; }
  void SetCurrentVBStride(uint32_t value) { m_nCurrentVBStride = value; }
  uint32_t GetIndexAPIHandle() const { return m_nIndexAPIHandle; }
  void SetIndexAPIHandle(uint32_t value) { m_nIndexAPIHandle = value; }
  uint32_t GetCurrentMaxSpriteCount() const { return m_nCurrentMaxSpriteCount; }
  void SetCurrentMaxSpriteCount(uint32_t value) { m_nCurrentMaxSpriteCount = value; }
  uint8_t GetRenderHints() const { return m_nRenderHints; }
  void SetRenderHints(uint8_t value) { m_nRenderHints = value; }

  uint8_t GetSpritesChanged() const { return m_bSpritesChanged; }
  void SetSpritesChanged(uint8_t value) { m_bSpritesChanged = value; }

  // The number of sprites (the length of FrameNumber), after checking that
  // the other arrays have lengths the drawing accepts; any other length is
  // an invariant violation.
  uint32_t GetSpriteCount() const;

  // Half-size, colour and visibility of sprite i, with the defaults and the
  // sharing rules above applied (i below the sprite count).
  XVector2f GetSpriteSize(uint32_t i) const;
  XColor4ub GetSpriteColor(uint32_t i) const;
  bool IsSpriteEnabled(uint32_t i) const;

 private:
  ZymMF<uint8_t> m_FrameNumber;
  ZymMF<XCoord3f> m_Position;
  ZymMF<float> m_Rotation;
  ZymMF<XVector2f> m_Size;
  ZymMF<XColor4ub> m_Color;
  ZymMF<uint8_t> m_Enable;
  uint32_t m_nCurrentVBStride = 0;
  uint32_t m_nIndexAPIHandle = 0;
  uint32_t m_nCurrentMaxSpriteCount = 0;
  uint8_t m_nRenderHints = 0;
  uint8_t m_bSpritesChanged = 1;
};
