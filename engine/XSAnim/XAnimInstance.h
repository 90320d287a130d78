// Drives one scene-graph subtree from one clip library. Attaching resolves
// each animated attribute of the library to a target container and the
// field descriptor of the animated field; each Evaluate then evaluates the
// curves of every clip with a non-zero weight at the clip's local time,
// blends the results per attribute and writes them component by component
// through the field descriptors.
#pragma once

#include <vector>

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XS/IXSearchAction.h"
#include "XS/XNode.h"
#include "XSAnim/IXAnimInstance.h"
#include "XSAnim/XAnimClipLibrary.h"

ZYM_DECLARE_CLASS(XAnimInstance);

class XAnimInstance : public IXAnimInstance, public ZymObjectBase {
  ZYM_CLASS(XAnimInstance);

 public:
  // One bound attribute, in the library's attribute order.
  struct AttributeEntry {
    ZymPtr<XContainer> m_pTarget;
    // The low 8 bits of the attribute's flags (0 when bound by
    // AttachToNode).
    uint8_t m_nFlags = 0;
    uint8_t m_nField = 0;
    uint8_t m_nSubEntry = 0;
    const XFieldDescriptor* m_pDescriptor = nullptr;
  };

  ZRESULT Initialize(IXAnimClipLibrary* pLibrary) override;
  IXAnimClipLibrary* GetClipLibrary() override { return m_pLibrary.Get(); }
  ZRESULT SetSearchAction(IXSearchAction* pAction) override;
  // Fails (with a log line) when there is no library, a path names no node,
  // or an attribute does not fit the node it names: a missing or wrongly
  // classed sub-object, an unknown field, a field without float components
  // or a component out of range. A failed attach binds nothing.
  ZRESULT Attach(XNode* pRoot) override;
  ZRESULT AttachToNode(XNode* pNode) override;
  // Fail before any successful attach.
  ZRESULT Evaluate() override;
  ZRESULT EvaluateAtEnd(unsigned int clip) override;
  ZRESULT SetTime(float time) override {
    m_fTime = time;
    return ZYM_OK;
  }
  float GetTime() override { return m_fTime; }
  const AnimInstanceClipState& GetClipState(unsigned int clip) override;
  // A weight changing between zero and non-zero makes the write mask stale.
  ZRESULT SetClipWeight(unsigned int clip, float weight) override;
  ZRESULT SetClipOffsetScale(unsigned int clip, float offset, float scale) override;
  XNode* GetRoot() override { return m_pRoot.Get(); }
  XContainer* GetAttributeContainer(unsigned int attribute) override;

  // The number of clip states (the library's clip count).
  unsigned int GetClipCount() const { return (unsigned int)m_clipStates.size(); }
  // The bound attributes (empty before a successful attach).
  const std::vector<AttributeEntry>& GetAttributeEntries() const { return m_entries; }

 private:
  // The target of an attribute with these flags on the node, or null with
  // a log line when the node does not carry it. bTextureGen allows flag
  // 0x04.
  static XContainer* ResolveTarget(XNode* pNode, uint32_t flags, bool bTextureGen, const XString& path);
  // Fills entry i for the target; false with a log line when the field
  // cannot be animated. line is the source line quoted in the log.
  bool BindEntry(size_t i, XContainer* pTarget, const AttributeMapEntry& attribute, uint8_t flags, int line);
  void SizeArrays();
  void EvaluateClip(unsigned int clip, float weight, float time, bool bFirst);
  void RebuildMask();
  void WriteFields();

  float m_fTime = 0.0f;
  std::vector<float> m_values;
  std::vector<float> m_weights;
  std::vector<AnimInstanceClipState> m_clipStates;
  std::vector<AttributeEntry> m_entries;
  ZymPtr<XAnimClipLibrary> m_pLibrary;
  ZymPtr<IXSearchAction> m_pSearchAction;
  // One bit per attribute: written by the next Evaluate.
  std::vector<bool> m_writeMask;
  bool m_bMaskStale = true;
  ZymPtr<XNode> m_pRoot;
};
