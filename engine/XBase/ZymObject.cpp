/*
 * Holds the shared run-time side of engine objects: allocation, interface lookup, reference
 * counting and destruction. Lookups walk a class's interface map and return a pointer that already
 * carries a reference. Both destroying paths take the object out of its class's live list before
 * deleting it.
 */
#include "XBase/ZymObject.h"

#include "XBase/ZymMemory.h"

void (*g_pZymReleaseDynamicFields)(Zym_IdObjectRootBase* pObject) = nullptr;

Zym_IdObjectRootBase::~Zym_IdObjectRootBase() {
  // The derived parts are already destroyed here, so the hook can rely only on the root's fields.
  // The id is the low 24 bits, so the initial word 0x02000000 means none.
  if (GetDynamicFieldId() != 0 && g_pZymReleaseDynamicFields) g_pZymReleaseDynamicFields(this);
}

void* Zym_IdObjectRootBase::operator new(size_t size) {
  void* p = zyMemAllocSmall(size);
  // The untagged form may not return null.
  if (!p) zyMemOutOfResource(kOutOfMemory);
  return p;
}

// Being noexcept, a null result makes the new expression skip the constructor, which ZymCreate
// relies on.
void* Zym_IdObjectRootBase::operator new(size_t size, int*) noexcept { return zyMemAllocSmall(size); }

void Zym_IdObjectRootBase::operator delete(void* p, size_t size) { zyMemFreeSmall(p, size); }

ZRESULT ZymInternalQueryInterface(void* pObject, const _ZYM_INTMAP_ENTRY* pEntries, const _GUID& iid, void** ppv) {
  ZYM_ASSERT(pObject != nullptr);
  ZYM_ASSERT(pEntries[0].pFunc == 1);
  if (!ppv) return ZYM_E_POINTER;
  *ppv = nullptr;
  if (iid == IID_IUnknown) {
    IUnknown* p = ZymPrimaryInterface(pObject, pEntries);
    p->AddRef();
    *ppv = p;
    return ZYM_OK;
  }
  for (const _ZYM_INTMAP_ENTRY* e = pEntries; e->pFunc != 0; ++e) {
    // An entry without an IID is blind and is tried for every request.
    if (e->piid && *e->piid != iid) continue;
    if (e->pFunc == 1) {
      ZYM_ASSERT(e->piid != nullptr);
      IUnknown* p = reinterpret_cast<IUnknown*>(static_cast<char*>(pObject) + e->dw);
      p->AddRef();
      *ppv = p;
      return ZYM_OK;
    }
    ZRESULT r = reinterpret_cast<ZymIntMapFn>(e->pFunc)(pObject, iid, ppv, e->dw);
    if (r == ZYM_OK) return r;
    // A blind entry that fails passes the request on; a matching entry
    // ends the lookup with its failure.
    if (e->piid && r < 0) return r;
  }
  return ZYM_E_NOINTERFACE;
}

ZRESULT _ZYM_Chain(void* pObject, const _GUID& iid, void** ppv, uintptr_t data) {
  const _ZYM_CHAINDATA* pChain = reinterpret_cast<const _ZYM_CHAINDATA*>(data);
  // The embedded part's map counts offsets from that part: with the part at 0x20 and an entry
  // offset of 8, the interface lies at object + 0x28.
  return ZymInternalQueryInterface(static_cast<char*>(pObject) + pChain->offset, pChain->pGetEntries(), iid, ppv);
}

uint32_t ZymObjectAddRef(Zym_IdObjectRootBase* pRoot) {
  // The count has 16 bits; one more reference at 0xFFFF would wrap it to 0.
  ZYM_ASSERT(pRoot->m_nRefCount != 0xFFFF);
  return pRoot->m_nRefCount++;
}

uint32_t ZymObjectRelease(Zym_IdObjectRootBase* pRoot) {
  ZYM_ASSERT(pRoot->m_nRefCount != 0);
  uint32_t n = --pRoot->m_nRefCount;
  if (n == 0) {
    ZymClass* pClass = pRoot->GetClass();
    // Runs while the object is still whole and listed; ZymDestroyObject skips this call.
    pClass->_OnFinalRelease(pRoot);
    pClass->UnregisterInstance(pRoot);
    pClass->DecrementLiveCount();
    delete pRoot;
  }
  return n;
}

uint32_t ZymObjectReleaseNoDestroy(Zym_IdObjectRootBase* pRoot) {
  ZYM_ASSERT(pRoot->m_nRefCount != 0);
  // Reaching 0 leaves the object alive and listed until its owner calls ZymDestroyObject.
  return --pRoot->m_nRefCount;
}

void ZymDestroyObject(Zym_IdObjectRootBase* pRoot) {
  if (!pRoot) return;
  ZymClass* pClass = pRoot->GetClass();
  pClass->UnregisterInstance(pRoot);
  pClass->DecrementLiveCount();
  delete pRoot;
}
