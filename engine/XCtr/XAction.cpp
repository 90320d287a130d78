/*
 * Gives the base action its defaults: Apply runs the shared ZymActionApply sequence, Start and
 * Finish let it proceed by returning 0, and the mask operations change or test one bit.
 */
#include "XCtr/XAction.h"

#include "XCtr/XCtrUnit.h"

ZYM_DEFINE_CLASS_FULL(XAction, XActionClass, XAction, XCtr, kCategory_Action, 0, &XActionClass::InitClass, 0xCFD71DBE,
                      0xACAC, 0x4502, 0xBB0E, 0xFDBB9E43E663);
ZYM_INTERFACE_MAP(XAction, ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

int32_t ZymActionContinue(XActionBase*, XContainer*) { return 0; }

int32_t XAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XAction::Start(XContainer*) { return 0; }

int32_t XAction::Finish(XContainer*) { return 0; }

ZRESULT XAction::SetMaskBit(uint32_t bit, bool bOn) {
  // The AND keeps the shift below 32: bit 33 becomes 1, giving mask 2.
  uint32_t mask = 1u << (bit & 31);
  if (bOn)
    m_nMaskBits |= mask;
  else
    m_nMaskBits &= ~mask;
  return ZYM_OK;
}

bool XAction::GetMaskBit(uint32_t bit) { return (m_nMaskBits & (1u << (bit & 31))) != 0; }
