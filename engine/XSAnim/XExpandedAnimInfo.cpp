/*
 * Registers the container class and describes its one flags word as a field that is read and
 * written through GetFlags and SetFlags.
 */
#include "XSAnim/XExpandedAnimInfo.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER(XExpandedAnimInfo, XContainer, XSAnim, 0, 0x2D480BE2, 0xE5E7, 0x4B69, 0xB028, 0x607F5A52C870);
ZYM_CONTAINER_FIELDS(XExpandedAnimInfo,
                     ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0));
