/*
 * Registers the index array class as a container and describes its API handle, an unsigned 32-bit
 * field that defaults to 0.
 */
#include "XS/XIndexArray.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XIndexArray);

ZYM_DEFINE_CONTAINER(XIndexArray, XContainer, XS, 0, 0x4F350A17, 0xED9F, 0x4048, 0xA5A2, 0x7D1B9DBC594A);
ZYM_CONTAINER_FIELDS(XIndexArray, ZYM_FIELD(IndexAPIHandle, m_nIndexAPIHandle, XSFUint32Descriptor, 0x0C, nullptr,
                                            GetIndexAPIHandle, SetIndexAPIHandle, 0));
