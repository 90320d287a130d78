// The interface of the scene: the record of where proxies and scene
// cameras sit in graphs, each registered under a graph root with the
// matrix cores on its path from that root, so that its accumulated matrix
// can be asked for at any time.
#pragma once

#include "XBase/IUnknown.h"

class XContainer;
class XMatrix;
class XProxy;
class XSceneCamera;
struct XMatrix43;

ZYM_DECLARE_GUID(IID_IXScene);

class IXScene : public IUnknown {
 public:
  // Registers the camera under the root with a copy of the path (the
  // matrix cores from the root down, each referenced); an entry for the
  // same root and camera is replaced. Returns 0.
  virtual ZRESULT AddCamera(XSceneCamera* pCamera, XContainer* pRoot, XMatrix** ppPath, unsigned int count) = 0;
  // With a camera: removes its entry under the root (0x80004005 when there
  // is none). Without: removes every camera entry of the root (0).
  virtual ZRESULT RemoveCamera(XSceneCamera* pCamera, XContainer* pRoot) = 0;
  virtual unsigned int GetCameraCount() = 0;
  // The entry at that position in key order (no references added); the
  // index must be below the count. Returns 0.
  virtual ZRESULT GetCameraAtIndex(unsigned int index, XSceneCamera** ppCamera, XContainer** ppRoot) = 0;
  // Recomputes the entry's accumulated matrix and points *ppMatrix at it
  // (valid until the entry is replaced or removed); a missing entry gives
  // null and 0x80004005.
  virtual ZRESULT UpdateCamera(XSceneCamera* pCamera, XContainer* pRoot, XMatrix43** ppMatrix) = 0;

  // The same for proxies.
  virtual ZRESULT AddProxy(XProxy* pProxy, XContainer* pRoot, XMatrix** ppPath, unsigned int count) = 0;
  virtual ZRESULT RemoveProxy(XProxy* pProxy, XContainer* pRoot) = 0;
  virtual unsigned int GetProxyCount() = 0;
  virtual ZRESULT GetProxyAtIndex(unsigned int index, XProxy** ppProxy, XContainer** ppRoot) = 0;
  virtual ZRESULT UpdateProxy(XProxy* pProxy, XContainer* pRoot, XMatrix43** ppMatrix) = 0;

  // Empties both maps. Returns 0.
  virtual ZRESULT Clear() = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXScene() = default;
};
