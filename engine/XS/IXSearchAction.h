// The interface of the graph search action: finds a node of a graph by its
// name, or by a path of names separated by "|" in which each name matches
// an ancestor of the node matching the next one.
#pragma once

#include <cstdint>

#include "XCtr/IXAction.h"

class XNode;
class XString;

ZYM_DECLARE_GUID(IID_IXSearchAction);

class IXSearchAction : public IXAction {
 public:
  // Sets what the next applies look for; returns 0.
  virtual ZRESULT SetName(const char* pName) = 0;
  // The node found by the last apply (no reference), null when none.
  virtual XNode* GetNode() = 0;
  // The nodes from the apply root down to the found node, the found node
  // last (no references); the length goes to count.
  virtual XNode** GetNodePath(unsigned int& count) = 0;
  // Appends the names of the node path, root first, skipping unnamed
  // nodes, separated by "|"; the string is not cleared first. Returns 0.
  virtual ZRESULT GetNodePathName(XString& name) = 0;

 protected:
  ~IXSearchAction() = default;
};
