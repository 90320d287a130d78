/*
 * Ends a resource's life through its manager, and turns an object reference back into a resource.
 */
#include "XSOGLES/XOglApiResource.h"

#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XSOglUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XOglApiResource, XOglApiResource, XSOgl, kCategory_Object, 0x5F63CB4C, 0xB155, 0x4C5B, 0x837B,
                          0x8489A999DFD0);
ZYM_INTERFACE_MAP(XOglApiResource, ZYM_INTERFACE(IXTypedObject));

uint32_t XOglApiResource::Release() {
  ZYM_ASSERT(m_nRefCount != 0);
  uint32_t n = --m_nRefCount;
  // This call may destroy the object, so only the local count is read afterwards.
  if (n == 0) m_pManager->OnFinalRelease(this);
  return n;
}

XOglApiResource* XOglApiResource::FromUnknown(IUnknown* p) {
  if (p == nullptr) return nullptr;
  IXTypedObject* pTyped = nullptr;
  if (ZYM_FAILED(p->QueryInterface(IID_IXTypedObject, reinterpret_cast<void**>(&pTyped))) || pTyped == nullptr)
    return nullptr;
  ZymClass* pClass = pTyped->GetClass();
  // The result is borrowed: it stays valid only while the caller's reference does.
  pTyped->Release();
  if (pClass != &XOglApiResource::c_class) return nullptr;
  return static_cast<XOglApiResource*>(pTyped);
}
