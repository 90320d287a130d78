// The interface of the OpenGL draw action: the draw action's operations
// plus the frame statistics, the switches that force wire-frame drawing or
// no face culling, the switches of the debugging views, and the viewport
// size that the screen-copy handler reads.
#pragma once

#include "XS/IXDrawAction.h"

ZYM_DECLARE_GUID(IID_IXOglDrawAction);

class IXOglDrawAction : public IXDrawAction {
 public:
  // Polygons drawn since the last Start.
  virtual uint32_t GetPolyCount() = 0;
  virtual uint32_t GetCollisionPolyCount() = 0;
  virtual bool GetForceLineDraw() = 0;
  virtual ZRESULT SetForceLineDraw(bool bOn) = 0;
  virtual bool GetForceNoCull() = 0;
  // Switches face culling off (true) or on (false) at once.
  virtual ZRESULT SetForceNoCull(bool bOn) = 0;
  virtual bool GetDisplayBounds() = 0;
  virtual ZRESULT SetDisplayBounds(bool bOn) = 0;
  virtual bool GetDisplayFakeMips() = 0;
  virtual ZRESULT SetDisplayFakeMips(bool bOn) = 0;
  virtual bool GetDisplayShaders() = 0;
  virtual ZRESULT SetDisplayShaders(bool bOn) = 0;
  virtual bool GetDisplayDrawCalls() = 0;
  virtual ZRESULT SetDisplayDrawCalls(bool bOn) = 0;
  // Draw calls counted in the last finished frame.
  virtual uint32_t GetNumDrawCalls() = 0;
  // The viewport size, for all draw actions.
  virtual ZRESULT SetCurrentViewport(uint32_t width, uint32_t height) = 0;

 protected:
  ~IXOglDrawAction() = default;
};
