/*
 * Registers XMatrix as an XCore with a 4 x 3 float matrix and 32-bit flags that default to 0.
 */
#include "XS/XMatrix.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMatrix, XCore, XS, 0, 0x51672D19, 0xB40A, 0x4E08, 0xB836, 0x72A4CC51A649);
ZYM_CONTAINER_FIELDS(XMatrix, ZYM_FIELD(Matrix, m_Matrix, XSFMatrix43fDescriptor, 0x08, nullptr, GetMatrix, SetMatrix),
                     ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0));
