/*
 * Registers the callback container and ties its Function and Flags fields to the getters and
 * setters that reach them.
 */
#include "XS/XSceneFunc.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XSceneFunc, XContainer, XS, 0, 0x0372D972, 0xC224, 0x4712, 0xA382, 0x88055AFA06E4);
ZYM_CONTAINER_FIELDS(XSceneFunc,
                     ZYM_FIELD(Function, m_pfnFunction, XSFPointerDescriptor, 0x08, nullptr, GetFunction, SetFunction),
                     ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0));
