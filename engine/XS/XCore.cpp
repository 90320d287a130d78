/*
 * Registers the base class of the cores, without fields.
 */
#include "XS/XCore.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCore, XContainer, XS, 0, 0x342A9484, 0x87C8, 0x4D47, 0xB5A2, 0x76A71267E169);
ZYM_CONTAINER_FIELDS(XCore);
