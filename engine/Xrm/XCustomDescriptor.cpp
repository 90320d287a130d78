/*
 * Turns the positions stored in a custom resource into callbacks, a custom data word and a scene
 * number, and hands out instances from one pool shared by all custom descriptors. Read fills the
 * positions, Load resolves them through the manager, and PostLoad runs the init callback.
 * CreateInstance then takes a pool slot, creates and counts the instance and lets the instance
 * callback adjust it. The manager must exist, with its string tables and registrations in place,
 * before Load runs.
 */
#include "Xrm/XCustomDescriptor.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XCustomDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x754BA91E, 0xA04B, 0x4AE7, 0x8677,
                 0xE53055DBE1D9);
ZYM_INTERFACE_MAP(XCustomDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

XInstancePool<XCustomInstance> XCustomDescriptor::c_pool(kResourceDescriptorType_Custom);

ZRESULT XCustomDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Write(pStream);
  if (r < 0) return r;
  if ((r = pStream->Write(m_Flags, "Flags", false)) < 0) return r;
  if ((r = pStream->Write(XBaseResourceDescriptor::GetSceneIndex(), "SceneIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_InitCallbackIndex, "InitCallbackIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_InitInstCallbackIndex, "InitInstCallbackIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_CustomDataIndex, "CustomDataIndex", false)) < 0) return r;
  return ZYM_OK;
}

// Takes the fields in the order in which Write puts them out; the two must be changed together.
ZRESULT XCustomDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Read(pStream);
  if (r < 0) return r;
  if ((r = pStream->Read(&m_Flags, 1, "Flags")) < 0) return r;
  uint8_t scene = 0;
  if ((r = pStream->Read(&scene, 1, "SceneIndex")) < 0) return r;
  SetSceneIndex(scene);
  if ((r = pStream->Read(&m_InitCallbackIndex, 1, "InitCallbackIndex")) < 0) return r;
  if ((r = pStream->Read(&m_InitInstCallbackIndex, 1, "InitInstCallbackIndex")) < 0) return r;
  if ((r = pStream->Read(&m_CustomDataIndex, 1, "CustomDataIndex")) < 0) return r;
  return ZYM_OK;
}

ZRESULT XCustomDescriptor::Load() {
  ZYM_ASSERT(!IsLoaded());
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(pManager != nullptr);
  // An index the manager does not know (a negative one other than -1
  // included) fails here, and the descriptor stays unloaded.
  if (m_InitCallbackIndex != -1) {
    // A known position without a registered function succeeds with null, and the callback is then
    // simply skipped later.
    void* p = nullptr;
    ZRESULT r = pManager->GetCallbackFunctionPtr((unsigned)m_InitCallbackIndex, &p);
    if (r < 0) return r;
    m_pInitCallback = reinterpret_cast<InitCallback>(p);
  }
  if (m_InitInstCallbackIndex != -1) {
    void* p = nullptr;
    ZRESULT r = pManager->GetCallbackFunctionPtr((unsigned)m_InitInstCallbackIndex, &p);
    if (r < 0) return r;
    m_pInitInstCallback = reinterpret_cast<InitInstanceCallback>(p);
  }
  if (m_CustomDataIndex != -1) {
    ZRESULT r = pManager->GetCustomData((unsigned)m_CustomDataIndex, &m_pCustomData);
    if (r < 0) return r;
  }
  // The field changes meaning here, from a position in the scene names to a scene number. A stored
  // 2 becomes 5 if the third name was registered as scene 5, and an unregistered name gives 0.
  // This is why Load must not run twice on the same value.
  SetSceneIndex(pManager->GetSceneIndex(XBaseResourceDescriptor::GetSceneIndex()));
  SetLoaded(true);
  return ZYM_OK;
}

ZRESULT XCustomDescriptor::PostLoad() {
  if (!IsLoaded()) {
    g_Global_LogContext.Error() << "Failed to load custom resource of type '" << GetTypeName() << "'\n";
    return ZYM_E_FAIL;
  }
  if (m_pInitCallback) m_pInitCallback(this);
  return ZYM_OK;
}

// Only the graph is released. The resolved pointers stay until a later Load replaces those whose
// index is not -1.
ZRESULT XCustomDescriptor::UnLoad() {
  ZYM_ASSERT(IsLoaded());
  m_pCustomGraph = nullptr;
  SetLoaded(false);
  return ZYM_OK;
}

ZRESULT XCustomDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  ZYM_ASSERT(pExisting != nullptr);
  ZYM_ASSERT(pExisting->GetType() == kResourceDescriptorType_Custom);
  XCustomDescriptor* pOld = static_cast<XCustomDescriptor*>(pExisting);
  // These three last only where this descriptor's own index is -1; for any other index, Load below
  // overwrites them with what it looks up.
  m_pInitCallback = pOld->m_pInitCallback;
  m_pInitInstCallback = pOld->m_pInitInstCallback;
  m_pCustomData = pOld->m_pCustomData;
  // Load resolves the indices again; the scene taken over is already a
  // registered scene number, which a second mapping through the scene
  // names would turn into another scene, so it is kept as it is.
  uint8_t scene = pOld->GetSceneIndex();
  ZRESULT r = Load();
  SetSceneIndex(scene);
  return r;
}

ZRESULT XCustomDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  const int slot = TakeFromPool(c_pool, "custom", scene);
  if (slot < 0) return ZYM_E_FAIL;
  XCustomInstance* pInstance = c_pool.Get((uint16_t)slot);
  // The caller's pointer holds the instance from here on, so after a later failure it is still set
  // and the caller has to release it.
  out = pInstance;
  ZRESULT r = pInstance->Create(this, scene, bRealtime);
  if (r < 0) return r;
  r = CountCreated(out, scene, bRealtime);
  if (r < 0) return r;
  // Runs last so that the callback sees a created and counted instance. A failure it returns
  // reaches the caller although the instance exists.
  if (m_pInitInstCallback) return m_pInitInstCallback(pInstance);
  return r;
}

ZRESULT XCustomDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  ReturnToPool(c_pool, pInstance);
  return ZYM_OK;
}

// The pool also holds the instances of other custom descriptors, so both walks pass this
// descriptor to pick out its own.
int XCustomDescriptor::GetFirstInstance() { return c_pool.FindLive(this, 0); }

IXResourceInstance* XCustomDescriptor::GetNextInstance(int& index) { return c_pool.NextLive(this, index); }

// Sets the size of the shared pool, so the limit counts for all custom descriptors together.
ZRESULT XCustomDescriptor::SetMaxInstances(unsigned short count) {
  c_pool.SetSize(count);
  return ZYM_OK;
}
