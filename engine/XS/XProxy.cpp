/*
 * Registers the proxy node, which adds no fields to XNode.
 */
#include "XS/XProxy.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XProxy, XNode, XS, 0, 0x3F53286E, 0x6847, 0x46D1, 0xA9D3, 0x5BE9E91D3A15);
ZYM_CONTAINER_FIELDS(XProxy);
