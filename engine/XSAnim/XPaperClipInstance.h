// Plays a paper-clip library: one shape with one triangle set for the whole
// figure, hung under a parent node, whose vertex positions, texture
// coordinates and colours are rewritten from the current frame of the
// current clip whenever Update shows a frame. The frame shown lags the
// clock by one update.
#pragma once

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XShape.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleSet.h"
#include "XSAnim/IXPaperClipInstance.h"
#include "XSAnim/XPaperClipLibrary.h"

ZYM_DECLARE_CLASS(XPaperClipInstance);

class XPaperClipInstance : public IXPaperClipInstance, public ZymObjectBase {
  ZYM_CLASS(XPaperClipInstance);

 public:
  static constexpr unsigned int kModifierSlots = 8;
  // Angles at most this far from 0 (radians) rotate nothing.
  static constexpr float kNoRotation = 0.00001f;

  struct Modifier {
    float m_fCos = 1.0f;
    float m_fSin = 0.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    uint32_t m_nColour = 0xFFFFFFFFu;
  };

  // Fails, building nothing, when the library does not pass its Check.
  ZRESULT Initialize(XPaperClipLibrary* pLibrary, XNode* pParent) override;
  ZRESULT Update(float now) override;
  int GetPaperNodeID(const char* pName) override;
  ZRESULT GetPaperNodeMatrix(int node, XMatrix43& matrix) override;
  ZRESULT SetCurrentAnim(unsigned int clip, bool bLoop) override;
  ZRESULT SetCurrentTime(float time) override {
    m_fCurrentTime = time;
    return ZYM_OK;
  }
  ZRESULT SetTimeScale(float scale) override {
    m_fTimeScale = scale;
    return ZYM_OK;
  }
  ZRESULT SetUpdateAnim(bool bAdvance) override {
    m_bAdvanceTime = bAdvance;
    return ZYM_OK;
  }
  ZRESULT SetAnimLooping(bool bLoop) override {
    m_bLooping = bLoop;
    return ZYM_OK;
  }
  ZRESULT IsPlaying(bool& bPlaying) override {
    bPlaying = m_bPlaying;
    return ZYM_OK;
  }
  ZRESULT StopAnim() override;
  XGeoSet* GetIntGeoSet() override { return nullptr; }
  XCoord3fSet* GetCoordSet() override { return m_pCoordSet.Get(); }
  XTexCoord2fSet* GetTexCoordSet() override { return m_pTexCoordSet.Get(); }
  ZRESULT SetTexture(XImage* pImage) override;
  XSimpleShader* GetShader() override;
  ZRESULT SetShader(XSimpleShader* pShader) override;
  ZRESULT SetNodeModifier(int node, unsigned int slot, float x, float y, float angle, unsigned int colour) override;
  ZRESULT RemoveAllModifiers() override;
  XColor4ubSet* GetColorSet() override { return m_pColorSet.Get(); }

  XShape* GetShape() const { return m_pShape.Get(); }
  XTriangleSet* GetTriangleSet() const { return m_pTriangleSet.Get(); }
  unsigned int GetCurrentClip() const { return m_nCurrentClip; }
  unsigned int GetCurrentFrame() const { return m_nCurrentFrame; }
  float GetCurrentTime() const { return m_fCurrentTime; }

 private:
  void ClearModifiers();
  void Redraw(uint32_t frame);

  ZymPtr<XShape> m_pShape;
  ZymPtr<XPaperClipLibrary> m_pLibrary;
  float m_fLastTime = 0.0f;
  float m_fCurrentTime = 0.0f;
  float m_fTimeScale = 1.0f;
  Modifier m_modifiers[kModifierSlots];
  // The modifier each node uses, or null.
  const Modifier* m_pNodeModifiers[XPaperClipLibrary::kMaxNodes] = {};
  uint32_t m_nModifierCount = 0;
  uint32_t m_nCurrentClip = 0;
  uint32_t m_nCurrentFrame = 0;
  bool m_bPlaying = false;
  bool m_bLooping = false;
  bool m_bAdvanceTime = true;
  ZymPtr<XTriangleSet> m_pTriangleSet;
  ZymPtr<XCoord3fSet> m_pCoordSet;
  ZymPtr<XTexCoord2fSet> m_pTexCoordSet;
  ZymPtr<XColor4ubSet> m_pColorSet;
};
