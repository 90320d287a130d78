/*
 * Registers the level-of-detail core with its two fields, Detail and DetailMode.
 */
#include "XS/XDetail.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// Names follow the enum's order: 0 is dynamic, 1 is static.
ZYM_DEFINE_ENUM_SUBTYPE(DetailMode, "kDetailModeDynamic", "kDetailModeStatic");

ZYM_DEFINE_CONTAINER(XDetail, XCore, XS, 0, 0x1FCCBA77, 0xC894, 0x4FAC, 0xA5A3, 0xA3F99D2E91C9);
ZYM_CONTAINER_FIELDS(XDetail,
                     ZYM_FIELD(Detail, m_fDetail, XSFFloat32Descriptor, 0x08, nullptr, GetDetail, SetDetail, 0.0f),
                     ZYM_FIELD(DetailMode, m_eDetailMode, XSFEnumDescriptor, 0x08, nullptr, GetDetailMode,
                               SetDetailMode, kDetailModeDynamic, &g_SubType_DetailMode));
