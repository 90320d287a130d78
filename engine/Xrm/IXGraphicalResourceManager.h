// The interface of the graphical resource manager: the singleton that keeps
// the numbered scenes and their roots, lays out the cull-sort bins of those
// scenes and moves every registered resource instance once per frame. The
// render manager reaches it through this interface only: it hands over its
// cull-sort action once, advances the manager at the start of every frame
// and culls the scene roots of the rendered range.
#pragma once

#include "XBase/IUnknown.h"

class IXCullSortAction;
class XContainer;

ZYM_DECLARE_GUID(IID_IXGraphicalResourceManager);
// The class of the manager singleton (XGraphicalResourceManager), through
// which its users create or find it without its full declaration.
ZYM_DECLARE_GUID(CLSID_XGraphicalResourceManager);

class IXGraphicalResourceManager : public IXTypedObject {
 public:
  // Keeps the action (which must not be null) and lays out its bins.
  virtual ZRESULT Initialise(IXCullSortAction* pCullSort) = 0;
  // Advances every registered instance by the frame time in seconds.
  virtual ZRESULT Update(float seconds) = 0;
  // The root node of the scene, null when it has none (no reference added).
  virtual XContainer* GetSceneRoot(const unsigned char& scene) = 0;
  // Whether the scene's root is culled against the camera.
  virtual bool GetSceneCulling(unsigned char scene) = 0;
  // The rendered scene range, both ends included.
  virtual unsigned char GetFirstRenderedScene() = 0;
  virtual unsigned char GetLastRenderedScene() = 0;

 protected:
  ~IXGraphicalResourceManager() = default;
};
