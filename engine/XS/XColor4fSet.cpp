/*
 * Registers the float colour set as an XColorSet and describes its Color array field.
 */
#include "XS/XColor4fSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XColor4fSet, XColorSet, XS, 0, 0x76FE9FF8, 0x21EB, 0x4EF6, 0x97AF, 0x8321148906A9);
ZYM_CONTAINER_FIELDS(XColor4fSet, ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4fDescriptor, 0x49, nullptr));
