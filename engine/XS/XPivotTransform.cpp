/*
 * Registers the pivot transform under XTransform and describes both pivots as fields. Neither
 * entry names a default; a new object has zero pivots from its member initialisers.
 */
#include "XS/XPivotTransform.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPivotTransform, XTransform, XS, 0, 0x2E8C61CC, 0xE742, 0x4CFF, 0xA89D, 0xDD043C76437C);
ZYM_CONTAINER_FIELDS(XPivotTransform,
                     ZYM_FIELD(RotatePivot, m_RotatePivot, XSFCoord3fDescriptor, 0x08, nullptr, GetRotatePivot,
                               SetRotatePivot),
                     ZYM_FIELD(ScalePivot, m_ScalePivot, XSFCoord3fDescriptor, 0x08, nullptr, GetScalePivot,
                               SetScalePivot));
