/*
 * Registers XTraversalMask with its Mask field, whose default here must equal the member
 * initialiser in the class.
 */
#include "XS/XTraversalMask.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTraversalMask, XCore, XS, 0, 0x205CEF8F, 0x1718, 0x4CCF, 0x9394, 0x132C0353AF8E);
ZYM_CONTAINER_FIELDS(XTraversalMask,
                     ZYM_FIELD(Mask, m_nMask, XSFUint32Descriptor, 0x08, nullptr, GetMask, SetMask, 0x7FFFFFFF));
