// A container that carries a function for the graph actions to call back
// with the action and this object. The cull-sort also places scene
// functions before and after a bin's shapes as its preparation and clean-up
// steps. The function pointer is never archived: a scene function read
// from an archive has none until code sets one.
#pragma once

#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(XSceneFunc);

class XActionBase;

// The callback: the action that reached the scene function, and the scene
// function itself.
typedef int32_t (*XSceneFunction)(XActionBase* pAction, XSceneFunc* pSceneFunc);

class XSceneFunc : public XContainer {
  ZYM_CONTAINER(XSceneFunc);

 public:
  explicit XSceneFunc(uint32_t id = c_class.GetId()) : XContainer(id) {}

  XSceneFunction GetFunction() const { return m_pfnFunction; }
  void SetFunction(XSceneFunction pfn) { m_pfnFunction = pfn; }
  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t flags) { m_nFlags = flags; }

 private:
  XSceneFunction m_pfnFunction = nullptr;
  uint32_t m_nFlags = 0;
};
