// The interface of the scene gathering: walks a graph and registers every
// scene camera and proxy it meets, with the matrix cores on its path from
// the root, in a scene.
#pragma once

#include "XCtr/IXAction.h"

class IXScene;

ZYM_DECLARE_GUID(IID_IXGatherSceneAction);

class IXGatherSceneAction : public IXAction {
 public:
  // The scene the next walks fill (a reference is kept; null allowed, but
  // a scene must be set before the action is applied). Returns 0.
  virtual ZRESULT SetScene(IXScene* pScene) = 0;
  // The scene (no reference added), or null.
  virtual IXScene* GetScene() = 0;

 protected:
  ~IXGatherSceneAction() = default;
};
