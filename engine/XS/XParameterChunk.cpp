/*
 * Registers the parameter block base class, which has no fields itself.
 */
#include "XS/XParameterChunk.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XParameterChunk, XContainer, XS, 0, 0x8C883ED9, 0x6A31, 0x4D63, 0xA1AA, 0x173636EC85AA);
ZYM_CONTAINER_FIELDS(XParameterChunk);
