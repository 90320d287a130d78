/*
 * Registers the render-target shape, which adds no fields to XShape.
 */
#include "XS/XRenderSetTarget.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XRenderSetTarget, XShape, XS, 0, 0xE80445E4, 0x3879, 0x4EEC, 0x9134, 0x87A0103E538A);
ZYM_CONTAINER_FIELDS(XRenderSetTarget);
