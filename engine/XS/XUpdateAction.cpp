/*
 * Binds an action that leaves containers alone by default and lets transform cores refresh their
 * matrices. Its method table decides what happens to a container, while the class itself holds no
 * state of its own. Apply hands over to the shared walker, and the mask calls go to the shared
 * mask helpers.
 */
#include "XS/XUpdateAction.h"

#include "XCtr/XAction.h"
#include "XS/XCore.h"
#include "XS/XSUnit.h"
#include "XS/ZymActionMask.h"

ZYM_DEFINE_CLASS_FULL(XUpdateAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x4FA3D4D6, 0xE7C0, 0x4B40, 0xBFCB, 0xF2022C511B18);
ZYM_INTERFACE_MAP(XUpdateAction, ZYM_INTERFACE(IXUpdateAction), ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

// The XContainer row serves every class without a row of its own; the
// transform cores keep their strong standard bindings.
ZYM_ACTION_METHODS(XUpdateAction, ZYM_ACTION_METHOD_EX(XContainer, ZymActionContinue, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XCore, ZymActionContinue, kActionBinding_Default, 0));

// The status returned is whatever the shared walker reports for this container.
int32_t XUpdateAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XUpdateAction::Start(XContainer*) { return 0; }

int32_t XUpdateAction::Finish(XContainer*) { return 0; }

ZRESULT XUpdateAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XUpdateAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }
