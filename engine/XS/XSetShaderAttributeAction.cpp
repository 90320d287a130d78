/*
 * Walks a container and passes one stored attribute to ReplaceAttributes on the simple shaders it
 * reaches. SetAttribute must be called with a non-null attribute before Apply can meet such a
 * shader.
 */
#include "XS/XSetShaderAttributeAction.h"

#include "XCtr/XAction.h"
#include "XS/XSUnit.h"
#include "XS/XSimpleShader.h"
#include "XS/ZymActionMask.h"

ZYM_DEFINE_CLASS_FULL(XSetShaderAttributeAction, XActionClass, XAction, XS, kCategory_Action, 0,
                      &XActionClass::InitClass, 0xEF8C5770, 0xA9C4, 0x40F7, 0x8AD1, 0xD4372C2F8F4D);
ZYM_INTERFACE_MAP(XSetShaderAttributeAction, ZYM_INTERFACE(IXSetShaderAttributeAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XSetShaderAttributeAction,
                   ZYM_ACTION_METHOD_EX(XSimpleShader, ZymSetShaderAttributeSimpleShader, kActionBinding_Default, 0));

int32_t XSetShaderAttributeAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

// Nothing is reset here, so the attribute stays set and one action can be applied to several
// containers in turn.
int32_t XSetShaderAttributeAction::Start(XContainer*) { return 0; }

int32_t XSetShaderAttributeAction::Finish(XContainer*) { return 0; }

ZRESULT XSetShaderAttributeAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XSetShaderAttributeAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

// Null is accepted at this point; the assertion fires only when a walk reaches a simple shader.
ZRESULT XSetShaderAttributeAction::SetAttribute(XAttribute* pAttribute) {
  m_pAttribute = pAttribute;
  return ZYM_OK;
}

int32_t ZymSetShaderAttributeSimpleShader(XActionBase* pAction, XContainer* pContainer) {
  XAttribute* pAttribute = static_cast<XSetShaderAttributeAction*>(pAction)->GetAttribute();
  // Reaching a shader without an attribute to set is a caller's error.
  ZYM_ASSERT(pAttribute != nullptr);
  // The cast relies on the method table above, which binds this function to XSimpleShader.
  static_cast<XSimpleShader*>(pContainer)->ReplaceAttributes(pAttribute);
  return 0;
}
