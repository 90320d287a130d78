/*
 * Registers the point size attribute with its one float field, whose default of 1.0 repeats the
 * member initialiser.
 */
#include "XS/XPointSize.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPointSize, XAttribute, XS, 0, 0x83A13BCA, 0x544B, 0x485F, 0xB603, 0x413EDAA67F84);
ZYM_CONTAINER_FIELDS(XPointSize, ZYM_FIELD(PointSize, m_fPointSize, XSFFloat32Descriptor, 0x08, nullptr, GetPointSize,
                                           SetPointSize, 1.0f));
