// A level-of-detail core: visits the one child whose index is Detail
// truncated to a whole number and limited to the last child. In the dynamic
// mode the detail switch (XDetailSwitch) rewrites Detail from the viewing
// depth during each cull-sort pass; in the static mode Detail is used as
// set.
#pragma once

#include "XCtr/XFieldDescriptor.h"
#include "XS/XCore.h"

ZYM_DECLARE_CLASS(XDetail);

enum DetailMode : uint32_t {
  kDetailModeDynamic = 0,
  kDetailModeStatic = 1,
};
ZYM_DECLARE_SUBTYPE(DetailMode);

class XDetail : public XCore {
  ZYM_CONTAINER(XDetail);

 public:
  explicit XDetail(uint32_t id = c_class.GetId()) : XCore(id) {}

  float GetDetail() const { return m_fDetail; }
  void SetDetail(float detail) { m_fDetail = detail; }
  DetailMode GetDetailMode() const { return m_eDetailMode; }
  void SetDetailMode(DetailMode mode) { m_eDetailMode = mode; }

 private:
  float m_fDetail = 0.0f;
  DetailMode m_eDetailMode = kDetailModeDynamic;
};
