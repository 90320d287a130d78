/*
 * Registers XWaterBack as a container derived from XShape, with no added fields.
 */
#include "data/XWaterBack.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER(XWaterBack, XShape, PlobsVAZ, 0, 0xD059FC24, 0xC54F, 0x4DCB, 0xB702, 0xA632A69CA0C1);
ZYM_CONTAINER_FIELDS(XWaterBack);
