/*
 * Registers the group class and its one field, the attached core, and gives up the core reference
 * when the group is destroyed.
 */
#include "XS/XGroup.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XCore);

ZYM_DEFINE_CONTAINER(XGroup, XInteriorNode, XS, 0, 0xDED0CDAE, 0x4DB7, 0x42E2, 0x84A7, 0x8BC056730BA7);
ZYM_CONTAINER_FIELDS(XGroup,
                     ZYM_FIELD(Core, m_pCore, XSFCtrDescriptor, 0x08, nullptr, GetCore, SetCore, &g_SubType_XCore));

XGroup::~XGroup() {
  if (m_pCore) m_pCore->Release();
}
