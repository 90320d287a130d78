/*
 * Registers the switch core with its ChildMask field; a new switch starts with mask 0.
 */
#include "XS/XSwitch.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XSwitch, XCore, XS, 0, 0x6D0B4510, 0x61B3, 0x44F0, 0xA283, 0xC117E3B45ABF);
ZYM_CONTAINER_FIELDS(XSwitch, ZYM_FIELD(ChildMask, m_nChildMask, XSFBitfield64Descriptor, 0x08, nullptr, GetChildMask,
                                        SetChildMask));
