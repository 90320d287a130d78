/*
 * Registers the skin node with its Skeleton field, typed as any XNode.
 */
#include "XS/XSkin.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XSkin, XInteriorNode, XS, 0, 0x428C389D, 0xF4F7, 0x41BD, 0xAA94, 0x359EAD62DF6E);
ZYM_CONTAINER_FIELDS(XSkin, ZYM_FIELD(Skeleton, m_pSkeleton, XSFCtrDescriptor, 0x08, nullptr, GetSkeleton, SetSkeleton,
                                      &g_SubType_XNode));

// Gives back the reference SetSkeleton took, if one is held.
XSkin::~XSkin() {
  if (m_pSkeleton) m_pSkeleton->Release();
}
