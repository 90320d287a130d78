/*
 * Registers XTriangleFanSet as a XGeoSet whose one added field is the FanLength array.
 */
#include "XS/XTriangleFanSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTriangleFanSet, XGeoSet, XS, 0, 0xF2407411, 0xDF9B, 0x4CA1, 0xB135, 0xF0687DA85E81);
ZYM_CONTAINER_FIELDS(XTriangleFanSet, ZYM_ARRAY_FIELD(FanLength, m_FanLength, XMFUint16Descriptor, 0x09, nullptr));
