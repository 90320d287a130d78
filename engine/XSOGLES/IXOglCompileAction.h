// The compile action's interface: an action that prepares OpenGL data for a
// graph ahead of drawing, with switches for compiling geometry and shaders
// and the draw action it works for.
#pragma once

#include "XCtr/IXAction.h"

class IXDrawAction;
class IXGraphFilterContext;

ZYM_DECLARE_GUID(IID_IXOglCompileAction);

class IXOglCompileAction : public IXAction {
 public:
  // Keeps the context (a counted reference; null allowed). 0.
  virtual ZRESULT SetContext(IXGraphFilterContext* pContext) = 0;
  // No reference added.
  virtual IXGraphFilterContext* GetContext() = 0;
  virtual ZRESULT SetCompileGeometry(bool bOn) = 0;
  virtual bool GetCompileGeometry() = 0;
  virtual ZRESULT SetCompileShaders(bool bOn) = 0;
  virtual bool GetCompileShaders() = 0;
  // Keeps the draw action (a counted reference; null allowed). 0.
  virtual ZRESULT SetDrawAction(IXDrawAction* pAction) = 0;
  // No reference added.
  virtual IXDrawAction* GetDrawAction() = 0;

 protected:
  ~IXOglCompileAction() = default;
};
