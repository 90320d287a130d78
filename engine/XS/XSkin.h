// The node above a skinned model's bones: the graph actions visit its
// Skeleton (when set) before its children.
#pragma once

#include "XS/XInteriorNode.h"

ZYM_DECLARE_CLASS(XSkin);

class XSkin : public XInteriorNode {
  ZYM_CONTAINER(XSkin);

 public:
  explicit XSkin(uint32_t id = c_class.GetId()) : XInteriorNode(id) {}
  ~XSkin() override;

  XNode* GetSkeleton() const { return m_pSkeleton; }
  // Adds a reference to the new skeleton, then releases the old one.
  void SetSkeleton(XNode* pSkeleton) { ZymSet(m_pSkeleton, pSkeleton); }

 private:
  XNode* m_pSkeleton = nullptr;
};
