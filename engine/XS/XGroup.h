// An interior node whose behaviour comes from an attached core. Without a
// core a group is walked like a plain interior node; with one, the graph
// actions make the group their current group and dispatch the core, which
// decides how the children are visited.
#pragma once

#include "XS/XCore.h"
#include "XS/XInteriorNode.h"

ZYM_DECLARE_CLASS(XGroup);

class XGroup : public XInteriorNode {
  ZYM_CONTAINER(XGroup);

 public:
  explicit XGroup(uint32_t id = c_class.GetId()) : XInteriorNode(id) {}
  ~XGroup() override;

  XCore* GetCore() const { return m_pCore; }
  // Adds a reference to the new core, then releases the old one.
  void SetCore(XCore* pCore) { ZymSet(m_pCore, pCore); }

 private:
  XCore* m_pCore = nullptr;
};
