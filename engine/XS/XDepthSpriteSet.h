// A sprite set with three-component sizes and a depth image. Its arrays
// follow the layout of XSpriteSet (one FrameNumber and Position entry per
// sprite); the OpenGL back end has no drawing of its own for it, so the
// set is stored and archived only. Like a sprite set it keeps a
// sprites-changed byte (1 when made) and four transient render-data
// fields.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "XS/XGeometry.h"
#include "XS/XImage.h"

ZYM_DECLARE_CLASS(XDepthSpriteSet);

class XDepthSpriteSet : public XGeometry {
  ZYM_CONTAINER(XDepthSpriteSet);

 public:
  explicit XDepthSpriteSet(uint32_t id = c_class.GetId()) : XGeometry(id) {}
  ~XDepthSpriteSet() override;

  ZymMF<uint8_t>& GetFrameNumber() { return m_FrameNumber; }
  const ZymMF<uint8_t>& GetFrameNumber() const { return m_FrameNumber; }
  // The setter adds a reference to the new image, then releases the old.
  XImage* GetDepthImage() const { return m_pDepthImage; }
  void SetDepthImage(XImage* pImage) { ZymSet(m_pDepthImage, pImage); }
  ZymMF<XCoord3f>& GetPosition() { return m_Position; }
  const ZymMF<XCoord3f>& GetPosition() const { return m_Position; }
  ZymMF<float>& GetRotation() { return m_Rotation; }
  const ZymMF<float>& GetRotation() const { return m_Rotation; }
  ZymMF<XVector3>& GetSize() { return m_Size; }
  const ZymMF<XVector3>& GetSize() const { return m_Size; }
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

 private:
  ZymMF<uint8_t> m_FrameNumber;
  XImage* m_pDepthImage = nullptr;
  ZymMF<XCoord3f> m_Position;
  ZymMF<float> m_Rotation;
  ZymMF<XVector3> m_Size;
  ZymMF<XColor4ub> m_Color;
  ZymMF<uint8_t> m_Enable;
  uint32_t m_nCurrentVBStride = 0;
  uint32_t m_nIndexAPIHandle = 0;
  uint32_t m_nCurrentMaxSpriteCount = 0;
  uint8_t m_nRenderHints = 0;
  uint8_t m_bSpritesChanged = 1;
};
