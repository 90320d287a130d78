// The OpenGL resource manager's interface: OpenGL names (textures, display
// lists) registered for the scene-graph objects that own them, so that each
// name is deleted when its owner lets go of it or when the context goes.
#pragma once

#include "XBase/IUnknown.h"

class XContainer;
class XGeometry;
class XTextureStage;

ZYM_DECLARE_GUID(IID_IXOglApiResourceManager);

class IXOglApiResourceManager : public IUnknown {
 public:
  // The container must not be null; 0.
  virtual ZRESULT RegisterTexture(XTextureStage* pStage, unsigned int name) = 0;
  // 0, or ZYM_E_FAIL when the container has no entry.
  virtual ZRESULT UnregisterTexture(XTextureStage* pStage, unsigned int name) = 0;
  virtual ZRESULT RegisterDisplayList(XGeometry* pGeometry, unsigned int name) = 0;
  virtual ZRESULT UnregisterDisplayList(XGeometry* pGeometry, unsigned int name) = 0;
  // Deletes every registered name; 0.
  virtual ZRESULT FreeAllResources() = 0;
  // The name registered for the container, 0 when none.
  virtual unsigned int GetApiHandleForContainer(XContainer* pContainer) = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXOglApiResourceManager() = default;
};
