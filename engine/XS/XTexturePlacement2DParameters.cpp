/*
 * Registers the placement block and its three fields. Only RotateUV states a default here, which
 * has to match its member initialiser; Offset and RepeatUV start from the initialisers in the
 * class.
 */
#include "XS/XTexturePlacement2DParameters.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTexturePlacement2DParameters, XParameterChunk, XS, 0, 0x97B5C6D6, 0xF1EB, 0x44D4, 0xB6C0,
                     0x67A82ACD6ACB);
ZYM_CONTAINER_FIELDS(XTexturePlacement2DParameters,
                     ZYM_FIELD(Offset, m_Offset, XSFVector2fDescriptor, 0x08, nullptr, GetOffset, SetOffset),
                     ZYM_FIELD(RepeatUV, m_RepeatUV, XSFVector2fDescriptor, 0x08, nullptr, GetRepeatUV, SetRepeatUV),
                     ZYM_FIELD(RotateUV, m_fRotateUV, XSFFloat32Descriptor, 0x08, nullptr, GetRotateUV, SetRotateUV,
                               0.0f));
