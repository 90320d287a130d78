/*
 * Registers the curve container with the field system, so that its flags, infinity types and keys
 * can be reached through descriptors as well as through the accessors. The subtype defined here is
 * the one the clip container names as the element type of its channel array.
 */
#include "XSAnim/XAnimChannel.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XAnimChannel);
ZYM_DEFINE_ENUM_SUBTYPE(InfinityType, "kInfinityConstant", "kInfinityLinear", "kInfinityCycle",
                        "kInfinityCycleRelative", "kInfinityOscillate", "kInfinityInvalid");

ZYM_DEFINE_CONTAINER(XAnimChannel, XContainer, XSAnim, 0, 0xA30A4D28, 0x1B58, 0x4E94, 0xBA56, 0x116B8FE56C60);
// The defaults given here repeat the member initialisers in the header, so the two must change
// together.
ZYM_CONTAINER_FIELDS(
    XAnimChannel,
    ZYM_FIELD(MustContribute, m_bMustContribute, XSFBoolDescriptor, 0x08, nullptr, GetMustContribute, SetMustContribute,
              false),
    ZYM_FIELD(IsWeighted, m_bIsWeighted, XSFBoolDescriptor, 0x08, nullptr, GetIsWeighted, SetIsWeighted, false),
    ZYM_FIELD(IsStatic, m_bIsStatic, XSFBoolDescriptor, 0x08, nullptr, GetIsStatic, SetIsStatic, false),
    ZYM_FIELD(IsLinear, m_bIsLinear, XSFBoolDescriptor, 0x08, nullptr, GetIsLinear, SetIsLinear, false),
    ZYM_FIELD(PreInfinity, m_ePreInfinity, XSFEnumDescriptor, 0x08, nullptr, GetPreInfinity, SetPreInfinity,
              kInfinityInvalid, &g_SubType_InfinityType),
    ZYM_FIELD(PostInfinity, m_ePostInfinity, XSFEnumDescriptor, 0x08, nullptr, GetPostInfinity, SetPostInfinity,
              kInfinityInvalid, &g_SubType_InfinityType),
    ZYM_ARRAY_FIELD(KeyArray, m_KeyArray, XMFFloat32Descriptor, 0x09, nullptr));
