// A group that, in the cull-sort, sorts the shapes of its subtree into the
// bins OpaqueBin and TransparentBin, restoring the previous bins after the
// subtree.
#pragma once

#include "XS/XGroup.h"

ZYM_DECLARE_CLASS(XBinSelector);

class XBinSelector : public XGroup {
  ZYM_CONTAINER(XBinSelector);

 public:
  explicit XBinSelector(uint32_t id = c_class.GetId()) : XGroup(id) {}

  uint8_t GetOpaqueBin() const { return m_nOpaqueBin; }
  void SetOpaqueBin(uint8_t bin) { m_nOpaqueBin = bin; }
  uint8_t GetTransparentBin() const { return m_nTransparentBin; }
  void SetTransparentBin(uint8_t bin) { m_nTransparentBin = bin; }

 private:
  uint8_t m_nOpaqueBin = 1;
  uint8_t m_nTransparentBin = 2;
};
