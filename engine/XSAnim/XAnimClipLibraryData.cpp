/*
 * Registers the library container's name, attribute map and clip array with the field system, and
 * releases the map when the container is destroyed.
 */
#include "XSAnim/XAnimClipLibraryData.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER(XAnimClipLibraryData, XContainer, XSAnim, 0, 0x253EAF0A, 0xF501, 0x4453, 0x88E3, 0x643BF0B79745);
ZYM_CONTAINER_FIELDS(XAnimClipLibraryData,
                     ZYM_FIELD(Name, m_name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(AttributeMap, m_pAttributeMap, XSFCtrDescriptor, 0x08, nullptr, GetAttributeMap,
                               SetAttributeMap, &g_SubType_XAttributeMap),
                     ZYM_ARRAY_FIELD(AnimClips, m_AnimClips, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XAnimClip));

XAnimClipLibraryData::~XAnimClipLibraryData() {
  // The map is held by a raw pointer, so it needs this explicit release; it is null when none was
  // set.
  if (m_pAttributeMap) m_pAttributeMap->Release();
}
