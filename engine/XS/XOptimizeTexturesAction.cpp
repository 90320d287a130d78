#include "XS/XOptimizeTexturesAction.h"

#include "XCtr/XAction.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CLASS_FULL(XOptimizeTexturesAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x4BBC5F05, 0x8D3D, 0x43B7, 0x94C6, 0x9E7C50B07E17);
ZYM_INTERFACE_MAP(XOptimizeTexturesAction, ZYM_INTERFACE(IXOptimizeTexturesAction), ZYM_INTERFACE(IXGraphFilterAction),
                  ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XOptimizeTexturesAction);

int32_t XOptimizeTexturesAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

ZRESULT XOptimizeTexturesAction::SetMaskBit(uint32_t bit, bool bOn) {
  const uint32_t mask = 1u << (bit & 31);
  if (bOn)
    m_nMaskBits |= mask;
  else
    m_nMaskBits &= ~mask;
  return ZYM_OK;
}

bool XOptimizeTexturesAction::GetMaskBit(uint32_t bit) { return (m_nMaskBits & (1u << (bit & 31))) != 0; }

ZRESULT XOptimizeTexturesAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}
