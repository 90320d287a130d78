/*
 * Registers XWeightSet under XVertexDataSet and describes its two fields, the weight count with
 * default 0 and the weight array, to the container field system.
 */
#include "XS/XWeightSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XWeightSet);

ZYM_DEFINE_CONTAINER(XWeightSet, XVertexDataSet, XS, 0, 0xBE31B087, 0x5E35, 0x4657, 0xA955, 0x06A97C7E6E96);
ZYM_CONTAINER_FIELDS(XWeightSet,
                     ZYM_FIELD(WeightCount, m_nWeightCount, XSFUint16Descriptor, 0x08, nullptr, GetWeightCount,
                               SetWeightCount, 0),
                     ZYM_ARRAY_FIELD(Weight, m_Weight, XMFFloat32Descriptor, 0x09, nullptr));
