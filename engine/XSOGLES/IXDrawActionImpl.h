// The implementation of the draw-action interface shared by the draw
// actions: I is the action's interface (IXDrawAction or one derived from
// it), C the context interface the action works with and pContextIid its
// interface id, which SetContext asks the given context for. The drawing
// state itself is XDrawActionBase; the final class adds Apply, Start,
// Finish and SetStreamBufferCapacity.
#pragma once

#include "XCtr/IXActionDispatchTable.h"
#include "XS/IXDrawAction.h"
#include "XSOGLES/XDrawActionBase.h"

template <class I, class C, const _GUID* pContextIid>
class IXDrawActionImpl : public I, public XDrawActionBase {
 public:
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override {
    const uint32_t mask = 1u << (bit & 31);
    if (bOn)
      m_nMaskBits |= mask;
    else
      m_nMaskBits &= ~mask;
    return ZYM_OK;
  }
  bool GetMaskBit(uint32_t bit) override { return (m_nMaskBits & (1u << (bit & 31))) != 0; }
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXRenderContext* pContext) override {
    m_pContext = nullptr;
    if (!pContext) return ZYM_E_INVALIDARG;
    C* pTyped = nullptr;
    if (ZYM_FAILED(pContext->QueryInterface(*pContextIid, reinterpret_cast<void**>(&pTyped))) || !pTyped)
      return ZYM_E_INVALIDARG;
    // The reference QueryInterface added becomes the held one.
    m_pContext.Attach(pTyped);
    return ZYM_OK;
  }
  IXRenderContext* GetContext() override { return m_pContext.Get(); }
  // The context as the action's own context interface (no reference added).
  C* GetTypedContext() const { return static_cast<C*>(m_pContext.Get()); }

  ZRESULT SetStreamBufferCapacity(unsigned int) override { return ZYM_E_NOTIMPL; }
  const XMatrix4* GetTransform() override { return &m_Transform; }
  ZRESULT SetTransform(const XMatrix4* pMatrix) override {
    ZYM_ASSERT(pMatrix != nullptr);
    SetCurrentTransform(*pMatrix);
    return ZYM_OK;
  }
  ZRESULT SetFont(XShader* pFont) override {
    m_pFont = pFont;
    return ZYM_OK;
  }
  XShader* GetFont() override { return m_pFont; }
  ZRESULT AddDefaultAttribute(XAttribute* pAttribute) override { return AddDefault(pAttribute); }
  ZRESULT RemoveDefaultAttribute(const ZymClass* pClass) override { return RemoveDefault(pClass); }
  XAttribute* const* GetDefaultAttributes(unsigned int& count) override { return GetDefaults(count); }
  XAttribute* const* GetAllDefaultAttributes(unsigned int& count) override {
    if (!m_pStateManager) {
      count = 0;
      return nullptr;
    }
    return m_pStateManager->GetAllDefaultAttributes(count);
  }
  ZRESULT SetTime(float time) override {
    m_fTime = time;
    return ZYM_OK;
  }
  float GetTime() override { return m_fTime; }
  XStateManager* GetStateManager() override { return m_pStateManager.Get(); }
};
