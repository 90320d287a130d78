/*
 * Registers the geometry base class with its bound box and bound mode as fields; the renderer data
 * words are left out of the table on purpose.
 */
#include "XS/XGeometry.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XGeometry, XContainer, XS, 0, 0x5B23F9B9, 0xEF3F, 0x4DE0, 0xB7A9, 0x87367921A69D);
ZYM_CONTAINER_FIELDS(XGeometry,
                     ZYM_FIELD(BoundBox, m_BoundBox, XSFBoundBoxDescriptor, 0x08, nullptr, GetBoundBox, SetBoundBox),
                     ZYM_FIELD(BoundMode, m_eBoundMode, XSFEnumDescriptor, 0x08, nullptr, GetBoundMode, SetBoundMode,
                               kUpdateModeDynamic, &g_SubType_UpdateMode));
