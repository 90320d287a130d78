/*
 * Registers the skeleton node and its five per-joint arrays. Nothing here checks that their
 * lengths agree, so code that adds or removes a joint must keep entry i of each in step.
 */
#include "XS/XSkeleton.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XSkeleton, XNode, XS, 0, 0x19663B3F, 0x0E63, 0x452C, 0x8C44, 0x236A541E9C70);
ZYM_CONTAINER_FIELDS(XSkeleton,
                     ZYM_ARRAY_FIELD(JointTransforms, m_JointTransforms, XMFMatrix4fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(ParentTransforms, m_ParentTransforms, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(JointNames, m_JointNames, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(PoseMatrices, m_PoseMatrices, XMFMatrix4fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Transforms, m_Transforms, XMFMatrix4fDescriptor, 0x09, nullptr));
