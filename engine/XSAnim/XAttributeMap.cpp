/*
 * Registers the attribute table's container class and lists its four columns as array fields,
 * pairing each name with its member and element type so that code can reach them through
 * descriptors.
 */
#include "XSAnim/XAttributeMap.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XAttributeMap);

ZYM_DEFINE_CONTAINER(XAttributeMap, XContainer, XSAnim, 0, 0x4CF6F042, 0x9E52, 0x4010, 0x91BF, 0x13B82E02E802);
ZYM_CONTAINER_FIELDS(XAttributeMap, ZYM_ARRAY_FIELD(NodePath, m_NodePath, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Field, m_Field, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(SubEntry, m_SubEntry, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Flags, m_Flags, XMFUint16Descriptor, 0x09, nullptr));
