/*
 * Registers the bone and describes its two matrices and its affine flag as fields.
 */
#include "XS/XBone.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XBone, XInteriorNode, XS, 0, 0x0D0FFE87, 0x0BED, 0x47A4, 0xA5EF, 0x72E1F7496954);
// The matrices state no default here; a new bone gets identity for both from the header's
// initialisers.
ZYM_CONTAINER_FIELDS(
    XBone, ZYM_FIELD(PoseMatrix, m_PoseMatrix, XSFMatrix4fDescriptor, 0x08, nullptr, GetPoseMatrix, SetPoseMatrix),
    ZYM_FIELD(Transform, m_Transform, XSFMatrix4fDescriptor, 0x08, nullptr, GetTransform, SetTransform),
    ZYM_FIELD(Affine, m_bAffine, XSFBoolDescriptor, 0x08, nullptr, GetAffine, SetAffine, false));
