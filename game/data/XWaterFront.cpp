/*
 * Registers XWaterFront as a container derived from XShape, with no added fields.
 */
#include "data/XWaterFront.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER(XWaterFront, XShape, PlobsVAZ, 0, 0x418718E8, 0x6D81, 0x42DF, 0xA1D4, 0x510F162F8ECE);
ZYM_CONTAINER_FIELDS(XWaterFront);
