/*
 * Registers the camera node class and ties its four lens fields to their getters and setters. The
 * three float entries end in 0.0f, matching the members' initial values; the Aperture entry gives
 * no such value.
 */
#include "XS/XSceneCamera.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XSceneCamera, XNode, XS, 0, 0x1EB62FEE, 0x6ADD, 0x4105, 0x81FC, 0x65F0E70542BB);
ZYM_CONTAINER_FIELDS(XSceneCamera,
                     ZYM_FIELD(FocalLength, m_fFocalLength, XSFFloat32Descriptor, 0x08, nullptr, GetFocalLength,
                               SetFocalLength, 0.0f),
                     ZYM_FIELD(NearClip, m_fNearClip, XSFFloat32Descriptor, 0x08, nullptr, GetNearClip, SetNearClip,
                               0.0f),
                     ZYM_FIELD(FarClip, m_fFarClip, XSFFloat32Descriptor, 0x08, nullptr, GetFarClip, SetFarClip, 0.0f),
                     ZYM_FIELD(Aperture, m_Aperture, XSFVector2fDescriptor, 0x08, nullptr, GetAperture, SetAperture));
