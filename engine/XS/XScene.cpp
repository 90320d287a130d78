/*
 * Keeps cameras and proxies in two ordered maps served by the same private helpers, so the public
 * camera and proxy methods do little more than pick a map. Add records a path and resets the
 * entry's matrix to identity; the real matrix exists only once Update has walked that path. Update
 * hands out a pointer into the map entry, which ends with the entry on Remove or Clear.
 */
#include "XS/XScene.h"

#include <iterator>
#include <vector>

#include "XS/XProxy.h"
#include "XS/XSUnit.h"
#include "XS/XSceneCamera.h"

ZYM_DEFINE_CLASS(XScene, XScene, XS, kCategory_Object, 0xE0842F1F, 0x1E3E, 0x42DE, 0xA308, 0x676950672FB2);
ZYM_INTERFACE_MAP(XScene, ZYM_INTERFACE(IXScene));

// Addresses are compared as integers because < on pointers to unrelated objects has no order the
// language guarantees, and the map needs a strict one. An entry under root 0x1000 sorts before one
// under root 0x2000 whatever their objects are.
bool XScene::EntryKeyLess::Less(const LookupKey& a, const LookupKey& b) {
  uintptr_t rootA = reinterpret_cast<uintptr_t>(a.m_pRoot);
  uintptr_t rootB = reinterpret_cast<uintptr_t>(b.m_pRoot);
  if (rootA != rootB) return rootA < rootB;
  return reinterpret_cast<uintptr_t>(a.m_pObject) < reinterpret_cast<uintptr_t>(b.m_pObject);
}

XScene::XScene() : m_pUpdateAction(ZymCreate<XUpdateAction>()) {}

XScene::~XScene() = default;

ZRESULT XScene::Add(EntryMap& map, XContainer* pObject, XContainer* pRoot, XMatrix** ppPath, unsigned int count) {
  ZYM_ASSERT(pObject != nullptr);
  ZYM_ASSERT(count == 0 || ppPath != nullptr);
  auto it = Find(map, pObject, pRoot);
  // Registering the same object and root again reuses the entry: its path is replaced below and
  // the count stays the same.
  if (it == map.end()) it = map.emplace(EntryKey{pRoot, ZymPtr<XContainer>(pObject)}, ProxyData()).first;
  ProxyData& data = it->second;
  ZymCtrArray<XMatrix> path;
  for (unsigned int i = 0; i < count; ++i) {
    ZYM_ASSERT(ppPath[i] != nullptr);
    path.push_back(ppPath[i]);
  }
  data.m_PathMatrices = path;
  data.m_Matrix = XMatrix43::Identity;
  return ZYM_OK;
}

XScene::EntryMap::iterator XScene::Find(EntryMap& map, XContainer* pObject, XContainer* pRoot) {
  return map.find(LookupKey{pRoot, pObject});
}

XScene::EntryMap::iterator XScene::At(EntryMap& map, unsigned int index) {
  ZYM_ASSERT(index < map.size());
  // Map iterators step one entry at a time, so the cost grows with the index. An index is good
  // only until an entry is added or removed, since later entries then shift.
  return std::next(map.begin(), (std::ptrdiff_t)index);
}

ZRESULT XScene::Remove(EntryMap& map, XContainer* pObject, XContainer* pRoot) {
  // A null object means every entry under the root. That form succeeds even when nothing matches,
  // while a named object that is absent fails.
  if (pObject) {
    auto it = Find(map, pObject, pRoot);
    if (it == map.end()) return ZYM_E_FAIL;
    map.erase(it);
    return ZYM_OK;
  }
  // Collect the root's entries first, then erase them.
  std::vector<EntryMap::iterator> doomed;
  for (auto it = map.begin(); it != map.end(); ++it)
    if (it->first.m_pRoot == pRoot) doomed.push_back(it);
  // Erasing from a std::map invalidates only the erased iterator, so the others collected stay
  // usable.
  for (auto it : doomed) map.erase(it);
  return ZYM_OK;
}

ZRESULT XScene::Update(EntryMap& map, XContainer* pObject, XContainer* pRoot, XMatrix43** ppMatrix) {
  ZYM_ASSERT(ppMatrix != nullptr);
  auto it = Find(map, pObject, pRoot);
  if (it == map.end()) {
    *ppMatrix = nullptr;
    return ZYM_E_FAIL;
  }
  ProxyData& data = it->second;
  const uint32_t count = data.m_PathMatrices.GetSize();
  XMatrix43 result = XMatrix43::Identity;
  for (uint32_t i = 0; i < count; ++i) {
    XMatrix* pCore = data.m_PathMatrices.GetAt(i);
    // The core must be updated before its matrix is read below, or the product would use stale
    // values.
    m_pUpdateAction->Apply(pCore);
    // For a path R, A, B the result starts as R, becomes Multiply(A, R), then Multiply(B, that).
    // The result is both operand and destination, so Multiply has to allow this. An empty path
    // leaves identity.
    if (i == 0)
      result = pCore->GetMatrix();
    else
      result.Multiply(pCore->GetMatrix(), result);
  }
  // The next Update of this entry overwrites the matrix that earlier callers may still point to.
  data.m_Matrix = result;
  *ppMatrix = &data.m_Matrix;
  return ZYM_OK;
}

ZRESULT XScene::AddCamera(XSceneCamera* pCamera, XContainer* pRoot, XMatrix** ppPath, unsigned int count) {
  return Add(m_Cameras, pCamera, pRoot, ppPath, count);
}

ZRESULT XScene::RemoveCamera(XSceneCamera* pCamera, XContainer* pRoot) { return Remove(m_Cameras, pCamera, pRoot); }

ZRESULT XScene::GetCameraAtIndex(unsigned int index, XSceneCamera** ppCamera, XContainer** ppRoot) {
  auto it = At(m_Cameras, index);
  if (ppCamera) *ppCamera = static_cast<XSceneCamera*>(it->first.m_pObject.Get());
  if (ppRoot) *ppRoot = it->first.m_pRoot;
  return ZYM_OK;
}

ZRESULT XScene::UpdateCamera(XSceneCamera* pCamera, XContainer* pRoot, XMatrix43** ppMatrix) {
  return Update(m_Cameras, pCamera, pRoot, ppMatrix);
}

ZRESULT XScene::AddProxy(XProxy* pProxy, XContainer* pRoot, XMatrix** ppPath, unsigned int count) {
  return Add(m_Proxies, pProxy, pRoot, ppPath, count);
}

ZRESULT XScene::RemoveProxy(XProxy* pProxy, XContainer* pRoot) { return Remove(m_Proxies, pProxy, pRoot); }

ZRESULT XScene::GetProxyAtIndex(unsigned int index, XProxy** ppProxy, XContainer** ppRoot) {
  auto it = At(m_Proxies, index);
  if (ppProxy) *ppProxy = static_cast<XProxy*>(it->first.m_pObject.Get());
  if (ppRoot) *ppRoot = it->first.m_pRoot;
  return ZYM_OK;
}

ZRESULT XScene::UpdateProxy(XProxy* pProxy, XContainer* pRoot, XMatrix43** ppMatrix) {
  return Update(m_Proxies, pProxy, pRoot, ppMatrix);
}

ZRESULT XScene::Clear() {
  m_Cameras.clear();
  m_Proxies.clear();
  return ZYM_OK;
}
