/*
 * Registers the byte colour set as an XColorSet and describes its Color array field.
 */
#include "XS/XColor4ubSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XColor4ubSet, XColorSet, XS, 0, 0x1E96CAA0, 0x6108, 0x4256, 0x9425, 0xBB3D0075970B);
ZYM_CONTAINER_FIELDS(XColor4ubSet, ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4ubDescriptor, 0x49, nullptr));
