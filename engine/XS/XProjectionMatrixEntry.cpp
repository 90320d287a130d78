/*
 * Registers the projection entry, which inherits its Matrix and adds no fields.
 */
#include "XS/XProjectionMatrixEntry.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XProjectionMatrixEntry, XMatrixEntry, XS, 0, 0x6FB60C8C, 0x6D1D, 0x4E7F, 0x92C2, 0xB5ECA14E48E9);
ZYM_CONTAINER_FIELDS(XProjectionMatrixEntry);
