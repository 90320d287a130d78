// The interface of the draw action, which executes display lists (or any
// scene graph) through a render context: it keeps the drawing context of a
// frame (time, current transform, current font, render-state manager,
// render context and the default render attributes) that its per-class
// handlers work on.
#pragma once

#include <cstdint>

#include "XCtr/IXAction.h"

class IXRenderContext;
class XAttribute;
class XShader;
class XStateManager;
struct XMatrix4;

ZYM_DECLARE_GUID(IID_IXDrawAction);

class IXDrawAction : public IXAction {
 public:
  // Takes the context interface of the action's kind from the object; 0,
  // or ZYM_E_INVALIDARG when the object has none (the action then holds no
  // context).
  virtual ZRESULT SetContext(IXRenderContext* pContext) = 0;
  // No reference is added.
  virtual IXRenderContext* GetContext() = 0;
  // The size in bytes of the per-frame scratch buffer, taken when the buffer
  // is allocated at the first Start; ZYM_E_NOTIMPL where there is none.
  virtual ZRESULT SetStreamBufferCapacity(unsigned int capacity) = 0;
  virtual const XMatrix4* GetTransform() = 0;
  // Replaces the current model-view transform; it is loaded before the
  // next shape is drawn. Returns 0.
  virtual ZRESULT SetTransform(const XMatrix4* pMatrix) = 0;
  // The current font (not owned).
  virtual ZRESULT SetFont(XShader* pFont) = 0;
  virtual XShader* GetFont() = 0;
  // Makes the attribute the default of its attribute id (replacing one of
  // the same id) and hands the defaults to the state manager. The
  // attribute must not be null (invariant). Returns 0.
  virtual ZRESULT AddDefaultAttribute(XAttribute* pAttribute) = 0;
  // Removes the first default of exactly that attribute class; 0, or
  // ZYM_E_FAIL when there is none. The class must be an attribute class
  // (invariant). The state manager's defaults are left as they are.
  virtual ZRESULT RemoveDefaultAttribute(const ZymClass* pClass) = 0;
  // The action's own default attributes and their number.
  virtual XAttribute* const* GetDefaultAttributes(unsigned int& count) = 0;
  // The state manager's defaults by attribute id and their number.
  virtual XAttribute* const* GetAllDefaultAttributes(unsigned int& count) = 0;
  virtual ZRESULT SetTime(float time) = 0;
  virtual float GetTime() = 0;
  // No reference is added.
  virtual XStateManager* GetStateManager() = 0;

 protected:
  ~IXDrawAction() = default;
};
