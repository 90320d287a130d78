/*
 * Searches a graph by name, using one method for plain nodes, one for interior nodes and one for
 * skins, all resting on TestNode. SetName chooses plain or path mode, Apply runs the walk, and the
 * getters then read the result. During the walk the methods share a depth, which says which path
 * name is wanted next, and a stack of the nodes entered. A match unwinds as a negative status and
 * leaves that stack in place as the answer.
 */
#include "XS/XSearchAction.h"

#include <cstring>

#include "XCtr/XAction.h"
#include "XS/XInteriorNode.h"
#include "XS/XNode.h"
#include "XS/XSUnit.h"
#include "XS/XSkin.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XSearchAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0xF72BE269, 0x5067, 0x4CDC, 0x8BE1, 0x87F923F01017);
ZYM_INTERFACE_MAP(XSearchAction, ZYM_INTERFACE(IXSearchAction), ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XSearchAction, ZYM_ACTION_METHOD_EX(XInteriorNode, ZymSearchInteriorNode, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XNode, ZymSearchNode, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XSkin, ZymSearchSkin, kActionBinding_Default, 0));

namespace {

// A piece of a "|" path before a separator must be shorter than this.
constexpr size_t kMaxPathPiece = 1024;

XSearchAction* AsSearch(XActionBase* pAction) { return static_cast<XSearchAction*>(pAction); }

}  // namespace

int32_t XSearchAction::Apply(XContainer* pContainer) {
  int32_t r = ZymActionApply(this, pContainer);
  // kStopStatus is negative as an int32_t, so it has to be picked out before the failure test
  // below. A walk that ends with zero or more found nothing.
  if (r == kStopStatus) return ZYM_OK;
  if (r < 0) return r;
  return ZYM_E_FAIL;
}

// A match leaves the depth raised and the node path filled, so both must be reset before another
// walk. The names stay, and the same search can be repeated.
int32_t XSearchAction::Start(XContainer*) {
  m_pFoundNode = nullptr;
  m_nDepth = 0;
  m_NodePath.clear();
  return 0;
}

int32_t XSearchAction::Finish(XContainer*) { return 0; }

ZRESULT XSearchAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XSearchAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XSearchAction::SetName(const char* pName) {
  ZYM_ASSERT(pName != nullptr);
  m_PathNames.clear();
  if (!std::strchr(pName, '|')) {
    m_SearchName = pName;
    m_bPathMode = false;
    return ZYM_OK;
  }
  const char* pPiece = pName;
  // For "A|B|C" the loop stores A and B, and the line after it stores C. A trailing bar, as in
  // "A|", gives an empty last name.
  for (const char* pBar = std::strchr(pPiece, '|'); pBar; pBar = std::strchr(pPiece, '|')) {
    size_t length = (size_t)(pBar - pPiece);
    ZYM_ASSERT(length < kMaxPathPiece);
    m_PathNames.emplace_back(pPiece, (uint32_t)length);
    pPiece = pBar + 1;
  }
  m_PathNames.emplace_back(pPiece);
  m_bPathMode = true;
  return ZYM_OK;
}

XNode** XSearchAction::GetNodePath(unsigned int& count) {
  count = (unsigned int)m_NodePath.size();
  // The array belongs to the action and holds only until the node path next changes.
  return m_NodePath.data();
}

// Appends to whatever the string already holds. Unnamed nodes are skipped without a separator, so
// nodes named Root, nothing and Arm add "Root|Arm".
ZRESULT XSearchAction::GetNodePathName(XString& name) {
  bool bFirst = true;
  for (XNode* pNode : m_NodePath) {
    if (pNode->GetName().IsEmpty()) continue;
    if (!bFirst) name += "|";
    name += pNode->GetName();
    bFirst = false;
  }
  return ZYM_OK;
}

int32_t XSearchAction::TestNode(XNode* pNode) {
  if (!m_bPathMode) {
    if (pNode->GetName() != m_SearchName) return 0;
  } else {
    // A partial match raises the depth only while a later name remains, so
    // the depth always names an entry.
    ZYM_ASSERT(m_nDepth >= 0 && (size_t)m_nDepth < m_PathNames.size());
    if (pNode->GetName() != m_PathNames[(size_t)m_nDepth]) return 0;
    // Searching for "A|B|C", a node named A at depth 0 gives 1 because B and C remain; only C at
    // depth 2 goes on to be recorded.
    if ((size_t)m_nDepth + 1 < m_PathNames.size()) return 1;
  }
  m_pFoundNode = pNode;
  m_NodePath.push_back(pNode);
  return kStopStatus;
}

int32_t ZymSearchNode(XActionBase* pAction, XContainer* pContainer) {
  return AsSearch(pAction)->TestNode(static_cast<XNode*>(pContainer));
}

int32_t ZymSearchInteriorNode(XActionBase* pAction, XContainer* pContainer) {
  XSearchAction* pSearch = AsSearch(pAction);
  XInteriorNode* pNode = static_cast<XInteriorNode*>(pContainer);
  int32_t test = pSearch->TestNode(pNode);
  if (test == XSearchAction::kStopStatus) return test;
  bool bRaised = pSearch->IsPathMode() && test == 1;
  // Pushed only after the test, because TestNode appends a matching node itself and it would
  // otherwise appear twice.
  pSearch->PushPathNode(pNode);
  if (bRaised) pSearch->RaiseDepth();
  int32_t r = ZymActionDispatchChildren(pAction, pNode);
  // A match or a failure leaves the node on the path.
  if (r < 0) return r;
  // Siblings must be tested against the same name as this node was, so the depth and the path are
  // put back as they were on entry.
  if (bRaised) pSearch->LowerDepth();
  pSearch->PopPathNode();
  return 0;
}

int32_t ZymSearchSkin(XActionBase* pAction, XContainer* pContainer) {
  XSearchAction* pSearch = AsSearch(pAction);
  XSkin* pSkin = static_cast<XSkin*>(pContainer);
  if (XNode* pSkeleton = pSkin->GetSkeleton()) {
    int32_t test = pSearch->TestNode(pSkin);
    if (test == XSearchAction::kStopStatus) return test;
    int32_t r;
    if (pSearch->IsPathMode()) {
      bool bRaised = test == 1;
      if (bRaised) pSearch->RaiseDepth();
      pSearch->PushPathNode(pSkin);
      r = pAction->Dispatch(pSkeleton);
      // As for interior nodes, a match inside the skeleton leaves the skin
      // on the node path above the nodes that led to it.
      if (r < 0) return r;
      pSearch->PopPathNode();
      if (bRaised) pSearch->LowerDepth();
    } else {
      r = pAction->Dispatch(pSkeleton);
      if (r < 0) return r;
    }
  }
  // The skeleton search has restored the depth and path by now, so the skin is tested afresh and
  // its children are walked like any interior node's.
  return ZymSearchInteriorNode(pAction, pSkin);
}
