/*
 * Registers the common base class of the normal sets, without fields of its own.
 */
#include "XS/XNormalSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XNormalSet);

ZYM_DEFINE_CONTAINER(XNormalSet, XVertexDataSet, XS, 0, 0xB388D1D9, 0x5A78, 0x451C, 0x88D2, 0x012ABCBC06F4);
ZYM_CONTAINER_FIELDS(XNormalSet);
