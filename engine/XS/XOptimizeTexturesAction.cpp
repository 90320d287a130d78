/*
 * Registers the texture-optimizing action as a class with four interfaces and an empty method
 * table. Apply and the mask-bit calls hand the object to the shared action helpers, so the class
 * keeps no walking or masking logic of its own.
 */
#include "XS/XOptimizeTexturesAction.h"

#include "XCtr/XAction.h"
#include "XS/XSUnit.h"
#include "XS/ZymActionMask.h"

ZYM_DEFINE_CLASS_FULL(XOptimizeTexturesAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x4BBC5F05, 0x8D3D, 0x43B7, 0x94C6, 0x9E7C50B07E17);
ZYM_INTERFACE_MAP(XOptimizeTexturesAction, ZYM_INTERFACE(IXOptimizeTexturesAction), ZYM_INTERFACE(IXGraphFilterAction),
                  ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XOptimizeTexturesAction);

int32_t XOptimizeTexturesAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

ZRESULT XOptimizeTexturesAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XOptimizeTexturesAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

// Stores the context for GetContext; a null pointer is accepted and also reports success.
ZRESULT XOptimizeTexturesAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}
