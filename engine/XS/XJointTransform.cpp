/*
 * Registers the joint transform and the two rotation vectors it adds to XTransform.
 */
#include "XS/XJointTransform.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XJointTransform, XTransform, XS, 0, 0x2752EA87, 0xBAD4, 0x48EC, 0xAF92, 0x86470A92B186);
// Both entries name setters that also call MarkChanged, so an assignment through them marks the
// transform as changed.
ZYM_CONTAINER_FIELDS(XJointTransform,
                     ZYM_FIELD(RotateAxis, m_RotateAxis, XSFVector3fDescriptor, 0x08, nullptr, GetRotateAxis,
                               SetRotateAxis),
                     ZYM_FIELD(JointOrientation, m_JointOrientation, XSFVector3fDescriptor, 0x08, nullptr,
                               GetJointOrientation, SetJointOrientation));
