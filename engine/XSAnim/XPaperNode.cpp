/*
 * Describes the fields of a figure's piece to the container system, by name and with accessors for
 * the single values.
 */
#include "XSAnim/XPaperNode.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XPaperNode);

ZYM_DEFINE_CONTAINER(XPaperNode, XContainer, XSAnim, 0, 0xEE4439B8, 0xE0AA, 0x435E, 0xA44A, 0xD2767E6C9354);
// Positions and UVs are independent arrays; XPaperClipLibrary::Check is what compares their
// lengths.
ZYM_CONTAINER_FIELDS(XPaperNode, ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(TextureFrameID, m_nTextureFrameID, XSFUint8Descriptor, 0x08, nullptr, GetTextureFrameID,
                               SetTextureFrameID, 0),
                     ZYM_ARRAY_FIELD(Positions, m_Positions, XMFCoord3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(UVs, m_UVs, XMFCoord2fDescriptor, 0x09, nullptr));
