// The drawing context that every draw action carries next to the common
// action state: the time, the current model-view transform and whether it
// still has to be loaded, the current font, the render-state manager, the
// render context and the default render attributes. Draw handlers receive
// the action as an XActionBase and reach this state by a plain downcast,
// whichever draw action class runs them.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/ZymCtrArray.h"
#include "XMath/XMatrix4.h"
#include "XSOGLES/IXRenderContext.h"
#include "XSOGLES/XStateManager.h"

class XAttribute;
class XShader;

class XDrawActionBase : public XActionBase {
 public:
  XDrawActionBase();
  ~XDrawActionBase() override;

  // The draw action that runs a handler.
  static XDrawActionBase* From(XActionBase* pAction) { return static_cast<XDrawActionBase*>(pAction); }

  // Replaces the current transform and marks it to be loaded.
  void SetCurrentTransform(const XMatrix4& matrix) {
    m_Transform = matrix;
    m_bTransformDirty = true;
  }
  const XMatrix4& GetCurrentTransform() const { return m_Transform; }
  bool IsTransformDirty() const { return m_bTransformDirty; }
  void MarkTransformDirty() { m_bTransformDirty = true; }
  void ClearTransformDirty() { m_bTransformDirty = false; }

  XShader* GetCurrentFont() const { return m_pFont; }
  void SetCurrentFont(XShader* pFont) { m_pFont = pFont; }
  XStateManager* GetManager() const { return m_pStateManager.Get(); }
  // The held context as the base context interface, or null.
  IXRenderContext* GetRenderContext() const { return m_pContext.Get(); }

 protected:
  // The default-attribute operations of the draw-action interface.
  ZRESULT AddDefault(XAttribute* pAttribute);
  ZRESULT RemoveDefault(const ZymClass* pClass);
  XAttribute* const* GetDefaults(uint32_t& count) const;

  float m_fTime = 0.0f;
  XMatrix4 m_Transform;
  bool m_bTransformDirty = true;
  // Not owned.
  XShader* m_pFont = nullptr;
  ZymPtr<XStateManager> m_pStateManager;
  // The context interface of the action's kind, held as its base.
  ZymPtr<IXRenderContext> m_pContext;
  // At most one attribute per attribute id, each held by one reference; the
  // plain list beside it is what the state manager is given.
  ZymCtrArray<XAttribute> m_DefaultAttributes;
  std::vector<XAttribute*> m_DefaultList;

 private:
  void RebuildDefaultList();
};
