// XUpdateTransparencyAction: classifies, once per loaded or built graph,
// how everything it passes draws, as a TransparencyModeEnum value in bits 1
// and 2 of Flags: 0 opaque, 1 blended (some alpha is partial or the blend
// mode adds), 2 cut-out (alpha only zero or full, from an image's
// analysis). Combined, 1 wins over 2 and 2 over 0.
//
// The walk enters every child of every group (all cores walk their group's
// children, so switches and selectors choose nothing here). Colour sets,
// blend modes and images set the current result; geo-sets, simple shaders,
// fonts and font pages start from 0, visit their parts and write the
// result (1 when forced) into their own Flags; a shape combines its
// shader's and its geometry's results. Where a shape's setting differs from
// that of its simple shader, the shape gets a variant of the shader that
// carries its setting: one copy per other setting is made when a source
// shader first needs one, so within one walk shapes that share a shader
// and end with the same setting share the same variant.
#pragma once

#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXGraphFilterContext.h"
#include "XS/IXUpdateTransparencyAction.h"
#include "XS/XSimpleShader.h"

ZYM_DECLARE_CLASS(XUpdateTransparencyAction);

class XShape;

class XUpdateTransparencyAction : public IXUpdateTransparencyAction, public XActionBase {
  ZYM_CLASS_EX(XUpdateTransparencyAction, XActionClass);

 public:
  // The number of usable settings (0, 1 and 2), one variant list each.
  static constexpr uint32_t kSettingCount = 3;

  XUpdateTransparencyAction() = default;

  // 0 normally; the status of the walk.
  int32_t Apply(XContainer* pContainer) override;
  // Both empty the variant lists, so variants are shared only within one
  // walk.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }
  ZRESULT SetForceTransparency(bool bForce) override;
  bool GetForceTransparency() override { return m_bForce; }

  // The setting worked out for the container being visited.
  int32_t GetResult() const { return m_nResult; }
  void SetResult(int32_t result) { m_nResult = result; }
  // The setting a container writes into its Flags: 1 when forced, else the
  // current result.
  uint32_t GetSettingToWrite() const { return m_bForce ? 1u : (uint32_t)m_nResult; }

  // The variant of the shape's simple shader that carries the setting
  // (differing from the shader's own), made on first need. A shader setting
  // of 3 is logged and stops at an assertion trap.
  XSimpleShader* GetShaderVariant(XSimpleShader* pShader, uint32_t shaderSetting, uint32_t setting);

 private:
  void ClearVariants();

  ZymPtr<IXGraphFilterContext> m_pContext;
  int32_t m_nResult = 0;
  bool m_bForce = false;
  // Parallel lists: position k of each holds the variants of one source
  // shader, the list's index being the variant's setting.
  ZymRefArray<XSimpleShader> m_Variants[kSettingCount];
};

// The methods of the transparency action.
int32_t ZymUpdateTransparencySimpleShader(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyImage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyGeoSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyInterleavedGeoSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyColor4fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyColor4ubSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyShape(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyMultiTexFont(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyMultiTexFontPage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymUpdateTransparencyBlendModeGL(XActionBase* pAction, XContainer* pContainer);
