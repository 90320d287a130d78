/*
 * Registers the class directly under XContainer and describes its stream as an array field of
 * 32-bit words.
 */
#include "XS/XUnfilteredDisplayList.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XUnfilteredDisplayList, XContainer, XS, 0, 0x1AAE6D7E, 0x3C5D, 0x48CA, 0x90A6, 0x843CBE376957);
ZYM_CONTAINER_FIELDS(XUnfilteredDisplayList,
                     ZYM_ARRAY_FIELD(DisplayListStream, m_DisplayListStream, XMFUint32Descriptor, 0x09, nullptr));
