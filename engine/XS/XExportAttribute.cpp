/*
 * Registers the export attribute base class with its two names and its type tag; the table has no
 * value field.
 */
#include "XS/XExportAttribute.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// Names follow the enum's order, from None at 0 to Bool at 4; the last keeps the enumerator's own
// spelling.
ZYM_DEFINE_ENUM_SUBTYPE(ExportAttributeType, "kExportAttributeNone", "kExportAttributeString", "kExportAttributeInt",
                        "kExportAttributeFloat", "kExportAttribureBool");
// Defines the subtype by which fields elsewhere refer to export attributes.
ZYM_DEFINE_CONTAINER_SUBTYPE(XExportAttribute);

ZYM_DEFINE_CONTAINER(XExportAttribute, XContainer, XS, 0, 0xEC8D36C7, 0x5EC4, 0x4D1E, 0x9B62, 0x752347C48FD3);
ZYM_CONTAINER_FIELDS(XExportAttribute,
                     ZYM_FIELD(AttributeName, m_AttributeName, XSFStringDescriptor, 0x08, nullptr, GetAttributeName,
                               SetAttributeName),
                     ZYM_FIELD(ZymObjectName, m_ZymObjectName, XSFStringDescriptor, 0x08, nullptr, GetZymObjectName,
                               SetZymObjectName),
                     ZYM_FIELD(AttributeType, m_eAttributeType, XSFEnumDescriptor, 0x08, nullptr, GetAttributeType,
                               SetAttributeType, kExportAttributeNone, &g_SubType_ExportAttributeType));
