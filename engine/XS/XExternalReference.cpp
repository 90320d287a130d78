/*
 * Registers a named reference with a counted target, and clears that target for the length of a
 * write.
 */
#include "XS/XExternalReference.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The target may be any container.

ZYM_DEFINE_CONTAINER(XExternalReference, XContainer, XS, 0, 0xC3F194F2, 0xF890, 0x4ED9, 0xAC21, 0x3FCB02FA051D);
ZYM_CONTAINER_FIELDS(XExternalReference,
                     ZYM_FIELD(ResourceName, m_ResourceName, XSFStringDescriptor, 0x08, nullptr, GetResourceName,
                               SetResourceName),
                     ZYM_FIELD(ResolvedTarget, m_pResolvedTarget, XSFCtrDescriptor, 0x08, nullptr, GetResolvedTarget,
                               SetResolvedTarget, &g_SubType_XContainer));

// Setting null gives back the reference held on the target.
XExternalReference::~XExternalReference() { SetResolvedTarget(nullptr); }

ZRESULT XExternalReference::Write(IXObjectOutputStream* pStream) {
  // The extra reference keeps the target alive while the field is null.
  XContainer* pTarget = m_pResolvedTarget;
  if (pTarget) pTarget->AddRef();
  SetResolvedTarget(nullptr);
  ZRESULT r = XContainer::Write(pStream);
  // Runs whatever the write returned, so a failed write also leaves the target in place. The
  // setter takes its own reference before the extra one goes.
  SetResolvedTarget(pTarget);
  if (pTarget) pTarget->Release();
  return r;
}
