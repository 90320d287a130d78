/*
 * Manages null resources, whose instances all come from one pool shared by the class. Load or
 * Initialize settles the scene number and marks the descriptor loaded, which PostLoad then checks.
 * CreateInstance takes a pool slot and lets the instance build its own subtree; DeleteInstance
 * gives the slot back.
 */
#include "Xrm/XNullDescriptor.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XNullDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x4B8E936F, 0x864D, 0x4227, 0xB6E4,
                 0x1914FC17D7C0);
ZYM_INTERFACE_MAP(XNullDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

uint32_t XNullDescriptor::c_uDescriptorCount = 0;
XInstancePool<XNullInstance> XNullDescriptor::c_pool(kResourceDescriptorType_Null);

ZRESULT XNullDescriptor::Load() {
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(pManager != nullptr);
  // The result replaces its own input in the scene field, so the translation must run just once on
  // a stored position.
  SetSceneIndex(pManager->GetSceneIndex(GetSceneIndex()));
  SetLoaded(true);
  return ZYM_OK;
}

ZRESULT XNullDescriptor::PostLoad() {
  if (!IsLoaded()) {
    g_Global_LogContext.Error() << "Failed to load null resource\n";
    return ZYM_E_FAIL;
  }
  return ZYM_OK;
}

ZRESULT XNullDescriptor::UnLoad() {
  SetLoaded(false);
  return ZYM_OK;
}

ZRESULT XNullDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  ZYM_ASSERT(pExisting != nullptr);
  // Taken as the other descriptor holds it, without the translation done in Load.
  SetSceneIndex(pExisting->GetSceneIndex());
  SetLoaded(true);
  return ZYM_OK;
}

ZRESULT XNullDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  const int slot = TakeFromPool(c_pool, "null", scene);
  if (slot < 0) return ZYM_E_FAIL;
  XNullInstance* pInstance = c_pool.Get((uint16_t)slot);
  // Set before Create, so out holds the instance even when Create fails.
  out = pInstance;
  ZRESULT r = pInstance->Create(this, scene, bRealtime);
  if (r < 0) return r;
  return CountCreated(out, scene, bRealtime);
}

ZRESULT XNullDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  ReturnToPool(c_pool, pInstance);
  return ZYM_OK;
}

// The pool serves all null descriptors, so this is passed to pick out the descriptor's own
// instances.
int XNullDescriptor::GetFirstInstance() { return c_pool.FindLive(this, 0); }

IXResourceInstance* XNullDescriptor::GetNextInstance(int& index) { return c_pool.NextLive(this, index); }

ZRESULT XNullDescriptor::SetMaxInstances(unsigned short count) {
  c_pool.SetSize(count);
  return ZYM_OK;
}
