// The interface of this platform's render manager: the render manager's
// operations plus the debug display switches (normals, vertices, shape
// origins, fake mip-maps, shaders, draw calls, bounds), the render context
// and the draw-call count of the last frame.
#pragma once

#include "XRender/IXRenderManager.h"

ZYM_DECLARE_GUID(IID_IXIPhoneRenderManager);

class IXIPhoneRenderManager : public IXRenderManager {
 public:
  virtual ZRESULT SetDisplayNormals(bool bOn) = 0;
  virtual bool GetDisplayNormals() = 0;
  virtual ZRESULT SetDisplayVertices(bool bOn) = 0;
  virtual bool GetDisplayVertices() = 0;
  virtual ZRESULT SetDisplayShapeOrigin(bool bOn) = 0;
  // Without an argument: reads the shape-origin switch.
  virtual bool SetDisplayShapeOrigin() = 0;
  virtual ZRESULT SetDisplayFakeMips(bool bOn) = 0;
  virtual bool GetDisplayFakeMips() = 0;
  virtual ZRESULT SetDisplayShaders(bool bOn) = 0;
  virtual bool GetDisplayShaders() = 0;
  virtual ZRESULT SetDisplayDrawCalls(bool bOn) = 0;
  virtual bool GetDisplayDrawCalls() = 0;
  virtual ZRESULT SetDisplayBounds(bool bOn) = 0;
  virtual bool GetDisplayBounds() = 0;
  // No reference is added.
  virtual IXRenderContext* GetRenderContext() = 0;
  virtual uint32_t GetNumDrawCalls() = 0;

 protected:
  ~IXIPhoneRenderManager() = default;
};
