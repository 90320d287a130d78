/*
 * Registers the packed 16-bit colour set as an XColorSet and describes its Color array field.
 */
#include "XS/XColor4444Set.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XColor4444Set, XColorSet, XS, 0, 0xCC1DD5A5, 0x2B77, 0x44AC, 0x8839, 0xE5A638D373E1);
ZYM_CONTAINER_FIELDS(XColor4444Set, ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4444Descriptor, 0x49, nullptr));
