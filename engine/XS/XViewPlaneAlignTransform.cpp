/*
 * Registers XViewPlaneAlignTransform as a container class derived from XTransform, adding no
 * fields.
 */
#include "XS/XViewPlaneAlignTransform.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XViewPlaneAlignTransform, XTransform, XS, 0, 0x87D5E0B2, 0xBB99, 0x47FE, 0xAE60, 0x30CF894CCD79);
ZYM_CONTAINER_FIELDS(XViewPlaneAlignTransform);
