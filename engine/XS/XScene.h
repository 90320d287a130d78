// XScene: the record of where proxies and scene cameras sit in graphs. A
// gathering walk registers each proxy and camera it meets under the graph's
// root, with the matrix cores met on the way down from the root; the scene
// holds a reference to the object and to each core, but none to the root,
// and owns no graph. Asked for an entry's matrix, it first brings every
// core of the path up to date with its update action (a transform whose
// parts changed rebuilds its matrix), then multiplies them so that a point
// is transformed by the deepest core first and by the root's core last.
//
// Entries are kept in order of the root's address, then of the object's
// address; an object has at most one entry per root.
#pragma once

#include <cstdint>
#include <map>

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XCtr/ZymCtrArray.h"
#include "XMath/XMatrix43.h"
#include "XS/IXScene.h"
#include "XS/XMatrix.h"
#include "XS/XUpdateAction.h"

ZYM_DECLARE_CLASS(XScene);

class XScene : public IXScene, public ZymObjectBase {
  ZYM_CLASS(XScene);

 public:
  // An entry's data: the path's matrix cores, root first, and the matrix
  // last computed from them.
  struct ProxyData {
    ZymCtrArray<XMatrix> m_PathMatrices;
    XMatrix43 m_Matrix = XMatrix43::Identity;
  };

  // Creates the scene's update action.
  XScene();
  ~XScene() override;

  ZRESULT AddCamera(XSceneCamera* pCamera, XContainer* pRoot, XMatrix** ppPath, unsigned int count) override;
  ZRESULT RemoveCamera(XSceneCamera* pCamera, XContainer* pRoot) override;
  unsigned int GetCameraCount() override { return (unsigned int)m_Cameras.size(); }
  ZRESULT GetCameraAtIndex(unsigned int index, XSceneCamera** ppCamera, XContainer** ppRoot) override;
  ZRESULT UpdateCamera(XSceneCamera* pCamera, XContainer* pRoot, XMatrix43** ppMatrix) override;

  ZRESULT AddProxy(XProxy* pProxy, XContainer* pRoot, XMatrix** ppPath, unsigned int count) override;
  ZRESULT RemoveProxy(XProxy* pProxy, XContainer* pRoot) override;
  unsigned int GetProxyCount() override { return (unsigned int)m_Proxies.size(); }
  ZRESULT GetProxyAtIndex(unsigned int index, XProxy** ppProxy, XContainer** ppRoot) override;
  ZRESULT UpdateProxy(XProxy* pProxy, XContainer* pRoot, XMatrix43** ppMatrix) override;

  ZRESULT Clear() override;

 private:
  // An entry's key: the root (no reference held) and the registered object
  // (one reference held).
  struct EntryKey {
    XContainer* m_pRoot;
    ZymPtr<XContainer> m_pObject;
  };
  // A key to look up with, holding no reference (so that looking up an
  // object nobody holds yet does not destroy it).
  struct LookupKey {
    const XContainer* m_pRoot;
    const XContainer* m_pObject;
  };
  // Unsigned address order: root first, then object.
  struct EntryKeyLess {
    using is_transparent = void;
    static bool Less(const LookupKey& a, const LookupKey& b);
    static LookupKey Of(const EntryKey& k) { return LookupKey{k.m_pRoot, k.m_pObject.Get()}; }
    bool operator()(const EntryKey& a, const EntryKey& b) const { return Less(Of(a), Of(b)); }
    bool operator()(const EntryKey& a, const LookupKey& b) const { return Less(Of(a), b); }
    bool operator()(const LookupKey& a, const EntryKey& b) const { return Less(a, Of(b)); }
  };
  using EntryMap = std::map<EntryKey, ProxyData, EntryKeyLess>;

  static ZRESULT Add(EntryMap& map, XContainer* pObject, XContainer* pRoot, XMatrix** ppPath, unsigned int count);
  static ZRESULT Remove(EntryMap& map, XContainer* pObject, XContainer* pRoot);
  static EntryMap::iterator Find(EntryMap& map, XContainer* pObject, XContainer* pRoot);
  static EntryMap::iterator At(EntryMap& map, unsigned int index);
  ZRESULT Update(EntryMap& map, XContainer* pObject, XContainer* pRoot, XMatrix43** ppMatrix);

  ZymPtr<XUpdateAction> m_pUpdateAction;
  EntryMap m_Cameras;
  EntryMap m_Proxies;
};
