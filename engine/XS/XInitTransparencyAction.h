// XInitTransparencyAction: the transparency set-up of simple shaders. For
// each simple shader it reached, the working mode starts from the shader's
// own mode, or, for an opaque shader, from the mode of the image of its
// first texture stage: blended shaders get a blend (when they have none)
// and no depth writes; alpha-tested ones get an alpha test (soft under an
// additive blend, hard otherwise, with blending switched off when there
// was no blend); a shader whose first blend is additive stops writing
// depth and counts as blended. The mode ends up in bits 1 and 2 of the
// shader's Flags.
//
// All shaders that receive one of the action's attributes share the same
// instance.
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XAction.h"
#include "XS/IXInitTransparencyAction.h"
#include "XS/IXUpdateTransparencyAction.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XZBufferWriteEnable.h"

ZYM_DECLARE_CLASS(XInitTransparencyAction);

class XInitTransparencyAction : public IXInitTransparencyAction, public XActionBase {
  ZYM_CLASS_EX(XInitTransparencyAction, XActionClass);

 public:
  // Builds the five attributes and the update-transparency action.
  XInitTransparencyAction();

  // IXAction
  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer*) override { return 0; }
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  // IXGraphFilterAction
  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }

  // The attributes the shaders receive.
  XBlendModeGL* GetBlend() const { return m_pBlend.Get(); }
  XBlendModeGL* GetNoBlend() const { return m_pNoBlend.Get(); }
  XZBufferWriteEnable* GetNoDepthWrite() const { return m_pNoDepthWrite.Get(); }
  XAlphaTest* GetSoftAlphaTest() const { return m_pSoftAlphaTest.Get(); }
  XAlphaTest* GetHardAlphaTest() const { return m_pHardAlphaTest.Get(); }

  // The working mode: 0 opaque, 1 blended, 2 alpha-tested, 3 carried
  // through.
  uint32_t m_nTransparencyMode = 0;

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
  ZymPtr<XBlendModeGL> m_pBlend;
  ZymPtr<XBlendModeGL> m_pNoBlend;
  ZymPtr<XZBufferWriteEnable> m_pNoDepthWrite;
  ZymPtr<IXUpdateTransparencyAction> m_pUpdateTransparencyAction;
  ZymPtr<XAlphaTest> m_pSoftAlphaTest;
  ZymPtr<XAlphaTest> m_pHardAlphaTest;
};

// The per-class methods of the set-up.
int32_t ZymInitTransparencySimpleShader(XActionBase* pAction, XContainer* pContainer);
int32_t ZymInitTransparencyImage(XActionBase* pAction, XContainer* pContainer);
