// The render-state manager of one draw action. It remembers, per attribute
// id, the render attribute last applied and, per texture unit, the texture
// stage last applied, and sends a state to OpenGL only when it changes:
// SetStates applies a shader's attributes (through the action's handlers)
// where they differ from what is current or were edited since, and brings
// every attribute id the shader leaves out back to its default once;
// ApplyTextureStage does the same for the stage of a texture unit. Anything
// that changes the OpenGL state behind its back must invalidate the state
// it changed (InvalidateState, InvalidateTextureStage).
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymObject.h"
#include "XCtr/IXAction.h"
#include "XCtr/XActionBase.h"
#include "XS/XAttribute.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XStateManager);

class XStateManager : public IUnknown, public ZymObjectBase {
  ZYM_CLASS(XStateManager);

 public:
  XStateManager();
  ~XStateManager() override;

  // A new manager through the class, with reference count 0.
  static XStateManager* Create();
  // The attribute id of a container id's class (XStateManagerSingleton).
  static uint32_t GetAttributeId(uint32_t containerId);

  // Binds the manager to its action: attributes are applied through the
  // action base's method table, texture stages through the action's
  // dispatch table. Sizes the attribute arrays to the attribute count with
  // the singleton's defaults and sets one texture unit.
  void Init(XActionBase* pActionBase, IXAction* pAction);
  // n texture units, each with the singleton's default texture stage and
  // nothing current yet for the new ones.
  void SetStageCount(uint32_t n);
  // The singleton's defaults, replaced by the given attributes for their
  // ids. What is current is not touched.
  void SetDefaults(XAttribute* const* pAttributes, uint32_t count);
  // The defaults by attribute id and their number (at least 1).
  XAttribute* const* GetAllDefaultAttributes(uint32_t& count) const;
  // Applies a shader's attributes; see the header comment. Inactive
  // attributes are left out (their id falls back to the default). Returns 0.
  ZRESULT SetStates(XAttribute* const* pAttributes, uint32_t count);
  // Makes the stage current on the unit; it is dispatched (and its result
  // returned) only when another stage was current there.
  ZRESULT ApplyTextureStage(uint32_t unit, XTextureStage* pStage);
  ZRESULT ApplyDefaultTextureStage(uint32_t unit);
  // Forget what is current, so that the next apply sends it again.
  ZRESULT InvalidateTextureStage(uint32_t unit);
  ZRESULT InvalidateState(const ZymClass* pAttributeClass);
  // The singleton's news: an attribute class with its default (the arrays
  // grow to the attribute count), or the texture-stage class.
  void NotifyNewClass(const ZymClass* pClass, XAttribute* pDefault);

  uint32_t GetStageCount() const { return (uint32_t)m_CurrentStages.size(); }
  // What was last applied (null: nothing, or forgotten).
  XAttribute* GetCurrentAttribute(uint32_t id) const;
  XTextureStage* GetCurrentTextureStage(uint32_t unit) const;
  XTextureStage* GetDefaultTextureStage(uint32_t unit) const;

  // The live managers, newest first.
  static XStateManager* GetFirst() { return c_pFirst; }
  XStateManager* GetNext() const { return m_pNext; }

 private:
  // Runs the handler of the container's class in the action's method table.
  int32_t Dispatch(XContainer* pContainer);
  void SizeAttributeArrays();

  IXAction* m_pAction = nullptr;
  XActionBase* m_pActionBase = nullptr;
  ZymClass* m_pActionClass = nullptr;
  XStateManager* m_pNext = nullptr;
  // Not owned: the singleton's defaults or the draw action's.
  std::vector<XAttribute*> m_Defaults;
  std::vector<XTextureStage*> m_DefaultStages;
  std::vector<XAttribute*> m_Current;
  std::vector<XTextureStage*> m_CurrentStages;

  static XStateManager* c_pFirst;
};
