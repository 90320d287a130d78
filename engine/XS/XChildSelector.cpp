/*
 * Registers the child selector as a kind of XCore and exposes its index as a field with getter and
 * setter.
 */
#include "XS/XChildSelector.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XChildSelector, XCore, XS, 0, 0x8E446EEA, 0x06D9, 0x4573, 0xABD0, 0x99632618C817);
ZYM_CONTAINER_FIELDS(XChildSelector, ZYM_FIELD(SelectedChild, m_nSelectedChild, XSFUint32Descriptor, 0x08, nullptr,
                                               GetSelectedChild, SetSelectedChild, 0));
