/*
 * Registers the blending attribute, whose equality is the inherited field-by-field IsEqualTo.
 */
#include "XS/XBlendModeGL.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XBlendModeGL, XAttribute, XS, 0, 0xEF995274, 0x86AA, 0x4002, 0x975C, 0xDE2B248ABFE7);
// Both fields use the BlendFactor names defined with XAttribute; the defaults, one and zero, let
// the new colour replace the old.
ZYM_CONTAINER_FIELDS(XBlendModeGL,
                     ZYM_FIELD(SourceFactor, m_eSourceFactor, XSFEnumDescriptor, 0x08, nullptr, GetSourceFactor,
                               SetSourceFactor, kBlendFactorOne, &g_SubType_BlendFactor),
                     ZYM_FIELD(DestFactor, m_eDestFactor, XSFEnumDescriptor, 0x08, nullptr, GetDestFactor,
                               SetDestFactor, kBlendFactorZero, &g_SubType_BlendFactor));
