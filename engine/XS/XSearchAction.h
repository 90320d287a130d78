// XSearchAction: finds a node of a graph by name. A plain name matches a
// node's Name exactly; a path "A|B|C" matches a node named C below (at any
// depth) a node named B below a node named A, the first name matching at
// any level. The walk is depth-first in child order and the first complete
// match wins. Every node class takes part: interior nodes and groups are
// matched and then walked (a group's core is not visited), other nodes are
// only matched, and a skin also searches its skeleton. Cores, shaders and
// geometry are never reached.
#pragma once

#include <vector>

#include "XBase/XString.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXSearchAction.h"

ZYM_DECLARE_CLASS(XSearchAction);

class XNode;

class XSearchAction : public IXSearchAction, public XActionBase {
  ZYM_CLASS_EX(XSearchAction, XActionClass);

 public:
  // The status with which a match ends the walk.
  static constexpr int32_t kStopStatus = (int32_t)0x90000005u;

  XSearchAction() = default;

  // 0 when a node was found, 0x80004005 when the walk ended without a
  // match, another negative status when a method failed.
  int32_t Apply(XContainer* pContainer) override;
  // Forgets the last result: no found node, depth 0, empty node path.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  // A name containing "|" is split into the path names (each piece before
  // a "|" shorter than 1024 characters) and selects path mode; the plain
  // search name then keeps its previous value. Any other name becomes the
  // plain search name.
  ZRESULT SetName(const char* pName) override;
  XNode* GetNode() override { return m_pFoundNode; }
  XNode** GetNodePath(unsigned int& count) override;
  ZRESULT GetNodePathName(XString& name) override;

  // The name test of one node: 0 no match, 1 a partial path match (the name
  // at the current depth, not the last one), kStopStatus a complete match
  // (the node is recorded as found and appended to the node path).
  int32_t TestNode(XNode* pNode);
  bool IsPathMode() const { return m_bPathMode; }
  void RaiseDepth() { ++m_nDepth; }
  void LowerDepth() { --m_nDepth; }
  void PushPathNode(XNode* pNode) { m_NodePath.push_back(pNode); }
  void PopPathNode() { m_NodePath.pop_back(); }

 private:
  XString m_SearchName;
  XNode* m_pFoundNode = nullptr;
  std::vector<XString> m_PathNames;
  bool m_bPathMode = false;
  int32_t m_nDepth = 0;
  std::vector<XNode*> m_NodePath;
};

// The methods of the search action.
int32_t ZymSearchNode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymSearchInteriorNode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymSearchSkin(XActionBase* pAction, XContainer* pContainer);
