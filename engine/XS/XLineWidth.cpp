/*
 * Registers the line width attribute with one float field, whose default of 1.0 matches the member
 * initialiser in the header.
 */
#include "XS/XLineWidth.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XLineWidth, XAttribute, XS, 0, 0xC0EEACB9, 0x6D3A, 0x40C4, 0x8969, 0x7714203C2FF8);
ZYM_CONTAINER_FIELDS(XLineWidth, ZYM_FIELD(LineWidth, m_fLineWidth, XSFFloat32Descriptor, 0x08, nullptr, GetLineWidth,
                                           SetLineWidth, 1.0f));
