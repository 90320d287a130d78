/*
 * Holds a mesh as a graph set together with the root node, animation flags and paper-clip library
 * looked up in it. SetGraphSet or Read fills these members, Load then turns the stored callback
 * and scene indices into their registered values through the manager, and PostLoad runs the
 * callback on the set. Initialize instead takes the resolved values from another mesh descriptor.
 * Write may save a copy of the set without its clip library. Instances come from one pool shared
 * by the whole class, so walking them filters by descriptor.
 */
#include "Xrm/XMeshDescriptor.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XGraphSet.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XMeshDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0xA8E8B2DB, 0x0AC3, 0x4BF0, 0xA476,
                 0x96F47CF924D2);
ZYM_INTERFACE_MAP(XMeshDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

ZYM_DEFINE_GUID(GUID_GeometryGraph, 0xE4DBE66A, 0x86FA, 0x456B, 0xA73F, 0xF9130E12DFEB);
ZYM_DEFINE_GUID(GUID_AnimInfo, 0x3D10D7FF, 0xD39A, 0x4A65, 0xB079, 0x6E21A698D1F8);
ZYM_DEFINE_GUID(GUID_ExpandedAnimInfo, 0xF6FC62BB, 0x9F83, 0x4DCB, 0x8E83, 0x6D1BE51B84C1);

uint32_t XMeshDescriptor::c_uDescriptorCount = 0;
// Enters itself as the mesh pool when constructed, which is how the manager reaches it by type. It
// holds no instances until it is sized.
XInstancePool<XMeshInstance> XMeshDescriptor::c_pool(kResourceDescriptorType_Mesh);

namespace {

// Item 0 of the type in the set as class T (a reference the caller holds),
// or null when absent or of another class.
template <class T>
ZymPtr<T> Item(IXGraphSet* pSet, const _GUID& type, ZymClass* pClass) {
  ZymPtr<T> result;
  if (!pSet) return result;
  IXSerializable* p = nullptr;
  if (pSet->QueryItemByGuid(type, 0, &p) < 0 || !p) return result;
  result = XBaseResourceDescriptor::AsClass<T>(p, pClass);
  // The query added a reference; result holds its own by now, so this one goes back.
  p->Release();
  return result;
}

}  // namespace

// The set is stored first because the two Initialize calls read it from the member. A set without
// a geometry graph is still kept, although the call then returns a failure.
ZRESULT XMeshDescriptor::SetGraphSet(IXGraphSet* pSet) {
  m_pGraphSet = pSet;
  m_pRootNode = Item<XNode>(pSet, GUID_GeometryGraph, XNode_GetRegistrationClass());
  InitializeAnimInfoPointer();
  InitializePaperClipLibrary();
  return m_pRootNode ? ZYM_OK : ZYM_E_FAIL;
}

void XMeshDescriptor::InitializePaperClipLibrary() {
  if (!m_pGraphSet) return;
  m_pPaperClipLibrary =
      Item<XPaperClipLibrary>(m_pGraphSet.Get(), GUID_PaperClipLibrary, XPaperClipLibrary_GetRegistrationClass());
}

void XMeshDescriptor::InitializeAnimInfoPointer() {
  ZymPtr<XExpandedAnimInfo> pExpanded =
      Item<XExpandedAnimInfo>(m_pGraphSet.Get(), GUID_ExpandedAnimInfo, XExpandedAnimInfo_GetRegistrationClass());
  // Expanded flags win over the plain ones, which are dropped so that they cannot contradict them.
  if (pExpanded) {
    m_pExpandedAnimInfo = pExpanded;
    m_pAnimInfo = nullptr;
    return;
  }
  m_pAnimInfo = Item<XAnimInfo>(m_pGraphSet.Get(), GUID_AnimInfo, XAnimInfo_GetRegistrationClass());
  InitializePaperClipLibrary();
}

IXAnimClipLibrary* XMeshDescriptor::GetClipLibrary() {
  if (!m_pGraphSet) return nullptr;
  IXSerializable* p = nullptr;
  if (m_pGraphSet->QueryItemByGuid(GUID_AnimClipLibrary, 0, &p) < 0 || !p) return nullptr;
  IXAnimClipLibrary* pLibrary = nullptr;
  if (p->QueryInterface(IID_IXAnimClipLibrary, reinterpret_cast<void**>(&pLibrary)) < 0) pLibrary = nullptr;
  // The graph set keeps the library alive; no reference goes to the caller.
  if (pLibrary) pLibrary->Release();
  p->Release();
  return pLibrary;
}

bool XMeshDescriptor::GetHasAnimatedPlacement() const {
  // Placement is bit 4 of the expanded flags, next to 1 for color and 2 for alpha in the getters
  // below. The plain form is not asked, so without expanded flags the answer is false.
  if (m_pExpandedAnimInfo) return (m_pExpandedAnimInfo->GetFlags() & 4) != 0;
  return false;
}

bool XMeshDescriptor::GetHasAnimatedColor() const {
  if (m_pExpandedAnimInfo) return (m_pExpandedAnimInfo->GetFlags() & 1) != 0;
  return m_pAnimInfo && m_pAnimInfo->GetHasAnimatedColor();
}

bool XMeshDescriptor::GetHasAnimatedAlpha() const {
  if (m_pExpandedAnimInfo) return (m_pExpandedAnimInfo->GetFlags() & 2) != 0;
  return m_pAnimInfo && m_pAnimInfo->GetHasAnimatedAlpha();
}

void XMeshDescriptor::SetHasAnimatedPlacement(bool bValue) {
  if (!m_pExpandedAnimInfo) {
    // The plain flags become the expanded form; what they said is kept.
    m_pExpandedAnimInfo = ZymCreate<XExpandedAnimInfo>();
    uint32_t flags = 0;
    if (m_pAnimInfo && m_pAnimInfo->GetHasAnimatedColor()) flags |= 1;
    if (m_pAnimInfo && m_pAnimInfo->GetHasAnimatedAlpha()) flags |= 2;
    m_pExpandedAnimInfo->SetFlags(flags);
    m_pAnimInfo = nullptr;
  }
  // Only bit 4 changes: flags 3 (color and alpha) become 7 when switched on, and 7 goes back to 3
  // when switched off.
  uint32_t flags = m_pExpandedAnimInfo->GetFlags();
  m_pExpandedAnimInfo->SetFlags(bValue ? (flags | 4u) : (flags & ~4u));
}

// Lists the set's items without the first clip library, so geometry, clip library, flags gives
// geometry, flags. The kept copy is reused if it has the same objects and types in the same order.
// The result belongs to m_pStrippedSet and is valid until a later call replaces it.
IXGraphSet* XMeshDescriptor::StrippedGraphSet() {
  // The archive writer runs Write more than once per archive and needs the
  // same objects each time: the copy is kept while it still matches.
  std::vector<std::pair<_GUID, IXSerializable*>> wanted;
  std::vector<XString> names;
  bool bDropped = false;
  for (unsigned i = 0; i < m_pGraphSet->GetItemCount(); ++i) {
    _GUID type;
    IXSerializable* pItem = nullptr;
    XString name;
    if (m_pGraphSet->QueryItemByIndex(i, type, &pItem, &name) < 0 || !pItem) continue;
    // The set's own reference keeps the item alive, so the list can hold plain pointers.
    pItem->Release();
    if (!bDropped && type == GUID_AnimClipLibrary) {
      bDropped = true;
      continue;
    }
    wanted.push_back({type, pItem});
    names.push_back(name);
  }
  // Equal counts are checked first, so the loop's index is valid in both lists.
  bool bSame = m_pStrippedSet && m_pStrippedSet->GetItemCount() == wanted.size();
  for (unsigned i = 0; bSame && i < wanted.size(); ++i) {
    _GUID type;
    IXSerializable* pItem = nullptr;
    bSame = m_pStrippedSet->QueryItemByIndex(i, type, &pItem, nullptr) >= 0 && pItem == wanted[i].second &&
            type == wanted[i].first;
    if (pItem) pItem->Release();
  }
  if (!bSame) {
    m_pStrippedSet = ZymCreate<XGraphSet>();
    for (size_t i = 0; i < wanted.size(); ++i) m_pStrippedSet->AddItem(wanted[i].first, wanted[i].second, names[i]);
  }
  return m_pStrippedSet.Get();
}

// The entries after the base part must keep the order in which Read takes them: set, flags, scene,
// callback index, animation info, root node.
ZRESULT XMeshDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Write(pStream);
  if (r < 0) return r;
  IXSerializable* pSet = m_pGraphSet.Get();
  IXSerializable* pAnimInfo = m_pAnimInfo.Get();
  IXSerializable* pRoot = m_pRootNode.Get();
  // The clip library is left out only when the paper-clip library is complete; in any other state
  // the whole set is written.
  if (m_pGraphSet && GetClipLibrary() && m_pPaperClipLibrary &&
      m_pPaperClipLibrary->GetStatus() == kPaperLib_Complete) {
    // Saved without its clip library: a copy of the set without that item
    // is written, so the live descriptor keeps everything it has.
    pSet = StrippedGraphSet();
    pAnimInfo = nullptr;
    pRoot = nullptr;
  }
  // The expanded flags travel as an item of the graph set; Read finds them
  // there, so no separate entry is written.
  if ((r = pStream->WriteObject(pSet, "GraphSet")) < 0) return r;
  if ((r = pStream->Write(m_nFlags, "Flags", false)) < 0) return r;
  if ((r = pStream->Write(GetSceneIndex(), "SceneIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_nInitCallbackNameIndex, "InitCallbackNameIndex", false)) < 0) return r;
  if ((r = pStream->WriteObject(pAnimInfo, "AnimInfo")) < 0) return r;
  if ((r = pStream->WriteObject(pRoot, "GraphRootNode")) < 0) return r;
  return ZYM_OK;
}

ZRESULT XMeshDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Read(pStream);
  if (r < 0) return r;
  IXSerializable* pObject = nullptr;
  if ((r = pStream->ReadObject(&pObject, "GraphSet")) < 0) return r;
  // Keeps the object alive once the stream's reference is released, until a typed member has taken
  // its own.
  ZymPtr<IXSerializable> pHeld(pObject);
  if (pObject) pObject->Release();
  m_pGraphSet = nullptr;
  if (pObject) {
    IXGraphSet* pSet = nullptr;
    // A null set is accepted, but an object that is not a graph set fails the read.
    if (pObject->QueryInterface(IID_IXGraphSet, reinterpret_cast<void**>(&pSet)) < 0 || !pSet) return ZYM_E_FAIL;
    m_pGraphSet = pSet;
    pSet->Release();
  }
  uint8_t scene = 0;
  if ((r = pStream->Read(&m_nFlags, 1, "Flags")) < 0) return r;
  if ((r = pStream->Read(&scene, 1, "SceneIndex")) < 0) return r;
  SetSceneIndex(scene);
  if ((r = pStream->Read(&m_nInitCallbackNameIndex, 1, "InitCallbackNameIndex")) < 0) return r;
  // -1 means no callback. Refusing anything lower lets Load test for -1 alone before it casts the
  // index to unsigned.
  if (m_nInitCallbackNameIndex < -1) return ZYM_E_FAIL;

  pObject = nullptr;
  if ((r = pStream->ReadObject(&pObject, "AnimInfo")) < 0) return r;
  pHeld = pObject;
  if (pObject) pObject->Release();
  m_pAnimInfo = AsClass<XAnimInfo>(pObject, XAnimInfo_GetRegistrationClass());
  if (pObject && !m_pAnimInfo) return ZYM_E_FAIL;
  // Flags from earlier contents must not outlive the read; they are set again below only if the
  // new set carries them.
  m_pExpandedAnimInfo = nullptr;

  pObject = nullptr;
  if ((r = pStream->ReadObject(&pObject, "GraphRootNode")) < 0) return r;
  pHeld = pObject;
  if (pObject) pObject->Release();
  m_pRootNode = AsClass<XNode>(pObject, XNode_GetRegistrationClass());
  if (pObject && !m_pRootNode) return ZYM_E_FAIL;
  pHeld = nullptr;

  // Written without a root node (paper-clip models): the set's geometry
  // graph is the root.
  if (!m_pRootNode) m_pRootNode = Item<XNode>(m_pGraphSet.Get(), GUID_GeometryGraph, XNode_GetRegistrationClass());
  ZymPtr<XExpandedAnimInfo> pExpanded =
      Item<XExpandedAnimInfo>(m_pGraphSet.Get(), GUID_ExpandedAnimInfo, XExpandedAnimInfo_GetRegistrationClass());
  if (pExpanded) {
    m_pExpandedAnimInfo = pExpanded;
    m_pAnimInfo = nullptr;
  }
  InitializePaperClipLibrary();
  return ZYM_OK;
}

ZRESULT XMeshDescriptor::Load() {
  ZYM_ASSERT(!IsLoaded());
  // A second load would pass an already translated scene number through the registry again.
  if (IsLoaded()) return ZYM_E_FAIL;
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(pManager != nullptr);
  SetLoaded(true);
  if (m_nInitCallbackNameIndex != -1) {
    void* pFunction = nullptr;
    // A failed lookup does not fail the load; the callback member just stays as it was.
    if (pManager->GetCallbackFunctionPtr((unsigned)m_nInitCallbackNameIndex, &pFunction) >= 0)
      m_pInitCallback = reinterpret_cast<InitCallback>(pFunction);
  }
  // Until here the scene index is a position in the registry's table; from here on it is the scene
  // number found there.
  SetSceneIndex(pManager->GetSceneIndex(GetSceneIndex()));
  return ZYM_OK;
}

ZRESULT XMeshDescriptor::PostLoad() {
  ZRESULT r = ZYM_OK;
  if (!IsLoaded()) {
    if (m_pSourceName)
      g_Global_LogContext.Error() << "Failed to load mesh '" << m_pSourceName << "'\n";
    else
      g_Global_LogContext.Error() << "Failed to load mesh from stream\n";
    r = ZYM_E_FAIL;
  } else if (m_pInitCallback) {
    int status = m_pInitCallback(m_pGraphSet.Get());
    // Negative statuses are passed on as the result, and all others, such as 1, become ZYM_OK.
    r = status < 0 ? (ZRESULT)status : ZYM_OK;
  }
  // Looked up again after the callback, which was handed the set and may have changed its items.
  InitializePaperClipLibrary();
  return r;
}

ZRESULT XMeshDescriptor::UnLoad() {
  // Only the flag changes; the graph set and everything taken from it stay held.
  SetLoaded(false);
  return ZYM_OK;
}

// Copies scene, source name and callback, but not the graph set: this descriptor must already have
// its own, with a geometry graph, or the call fails. It marks itself loaded without going through
// Load, since the copied values need no lookup.
ZRESULT XMeshDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  ZYM_ASSERT(pExisting != nullptr && pExisting->GetType() == kResourceDescriptorType_Mesh);
  XMeshDescriptor* pOther = static_cast<XMeshDescriptor*>(pExisting);
  SetSceneIndex(pOther->GetSceneIndex());
  m_pSourceName = pOther->m_pSourceName;
  m_pInitCallback = pOther->m_pInitCallback;
  SetLoaded(true);
  InitializeAnimInfoPointer();
  InitializePaperClipLibrary();
  m_pRootNode = Item<XNode>(m_pGraphSet.Get(), GUID_GeometryGraph, XNode_GetRegistrationClass());
  ZYM_ASSERT(m_pRootNode);
  return m_pRootNode ? ZYM_OK : ZYM_E_FAIL;
}

ZRESULT XMeshDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  const int slot = TakeFromPool(c_pool, "mesh", scene);
  if (slot < 0) return ZYM_E_FAIL;
  XMeshInstance* pInstance = c_pool.Get((uint16_t)slot);
  // The caller's pointer takes the instance before Create runs, so it still holds the instance
  // when Create fails.
  out = pInstance;
  ZRESULT r = pInstance->Create(this, scene, bRealtime);
  if (r < 0) return r;
  return CountCreated(out, scene, bRealtime);
}

ZRESULT XMeshDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  ReturnToPool(c_pool, pInstance);
  return ZYM_OK;
}

int XMeshDescriptor::GetFirstInstance() { return c_pool.FindLive(this, 0); }

// With live instances at 2 and 5, GetFirstInstance gives 2; this then returns instance 2 and sets
// index to 5, next returns instance 5 and sets -1, and after that returns null.
IXResourceInstance* XMeshDescriptor::GetNextInstance(int& index) { return c_pool.NextLive(this, index); }

ZRESULT XMeshDescriptor::SetMaxInstances(unsigned short count) {
  // Resizes the pool for all mesh descriptors, not just this one, so no mesh instance may be in
  // use.
  c_pool.SetSize(count);
  return ZYM_OK;
}

// Counts the live instances of every mesh descriptor, adding to what the counters already hold:
// three instances of resource 7 raise pCounters[7] by 3. Indices at or beyond count are skipped.
void XMeshDescriptor::UpdateUsageArray(uint32_t* pCounters, uint32_t count) {
  for (uint16_t i = 0; i < c_pool.GetSize(); ++i) {
    XMeshInstance* p = c_pool.Get(i);
    if (!p->IsUsed()) continue;
    uint16_t resource = p->GetResourceIndex();
    if (resource < count) ++pCounters[resource];
  }
}
