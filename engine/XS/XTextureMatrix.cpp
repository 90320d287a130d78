/*
 * Registers XTextureMatrix, a XTextureGen whose single field reads and writes the matrix through
 * GetMatrix and SetMatrix.
 */
#include "XS/XTextureMatrix.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTextureMatrix, XTextureGen, XS, 0, 0x9DE53889, 0xC3F3, 0x4D9A, 0x8ACC, 0xCE6D6CAAB8F0);
ZYM_CONTAINER_FIELDS(XTextureMatrix,
                     ZYM_FIELD(Matrix, m_Matrix, XSFMatrix4fDescriptor, 0x08, nullptr, GetMatrix, SetMatrix));
