// A group that, in the cull-sort, offsets the current opaque and
// transparent bins of its subtree by OpaqueModifier and
// TransparentModifier, restoring them after the subtree.
#pragma once

#include "XS/XGroup.h"

ZYM_DECLARE_CLASS(XBinModifier);

class XBinModifier : public XGroup {
  ZYM_CONTAINER(XBinModifier);

 public:
  explicit XBinModifier(uint32_t id = c_class.GetId()) : XGroup(id) {}

  int8_t GetOpaqueModifier() const { return m_nOpaqueModifier; }
  void SetOpaqueModifier(int8_t offset) { m_nOpaqueModifier = offset; }
  int8_t GetTransparentModifier() const { return m_nTransparentModifier; }
  void SetTransparentModifier(int8_t offset) { m_nTransparentModifier = offset; }

 private:
  int8_t m_nOpaqueModifier = 0;
  int8_t m_nTransparentModifier = 0;
};
