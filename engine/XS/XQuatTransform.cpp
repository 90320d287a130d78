/*
 * Registers the quaternion transform under XMatrix and describes the quaternion, not its changed
 * flag, as a field.
 */
#include "XS/XQuatTransform.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XQuatTransform, XMatrix, XS, 0, 0x9CCAF022, 0x4453, 0x4B46, 0xBA87, 0xB5D6312941D8);
ZYM_CONTAINER_FIELDS(XQuatTransform, ZYM_FIELD(Quat, m_Quat, XSFQuatDescriptor, 0x08, nullptr, GetQuat, SetQuat));
