/*
 * Registers XMatrixEntry directly under XContainer, with a 16-bit frustum plane mask and a full 4
 * x 4 matrix, unlike the 4 x 3 one of XMatrix.
 */
#include "XS/XMatrixEntry.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMatrixEntry, XContainer, XS, 0, 0xCDE7DFF9, 0x2195, 0x4355, 0xAD0D, 0x01CD046938B9);
ZYM_CONTAINER_FIELDS(XMatrixEntry,
                     ZYM_FIELD(FrustumIntersectionMask, m_nFrustumIntersectionMask, XSFUint16Descriptor, 0x08, nullptr,
                               GetFrustumIntersectionMask, SetFrustumIntersectionMask, 0),
                     ZYM_FIELD(Matrix, m_Matrix, XSFMatrix4fDescriptor, 0x08, nullptr, GetMatrix, SetMatrix));
