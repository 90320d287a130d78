// A level-of-detail core chosen by viewing depth: in the dynamic mode the
// cull-sort measures the depth of Center under the current view matrix,
// stores in Detail the index of the first Range entry not below that depth
// (visiting nothing when every entry is below it) and then proceeds as
// XDetail. Range holds ascending depths and, in the dynamic mode, at least
// one entry.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector3.h"
#include "XS/XDetail.h"

ZYM_DECLARE_CLASS(XDetailSwitch);

class XDetailSwitch : public XDetail {
  ZYM_CONTAINER(XDetailSwitch);

 public:
  explicit XDetailSwitch(uint32_t id = c_class.GetId()) : XDetail(id) {}

  const XVector3& GetCenter() const { return m_Center; }
  void SetCenter(const XVector3& center) { m_Center = center; }
  ZymMF<float>& GetRange() { return m_Range; }
  const ZymMF<float>& GetRange() const { return m_Range; }

 private:
  XVector3 m_Center = {0.0f, 0.0f, 0.0f};
  ZymMF<float> m_Range;
};
