// The animation flags of a mesh resource: whether its animation drives
// alpha and whether it drives colour.
#pragma once

#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(XAnimInfo);

class XAnimInfo : public XContainer {
  ZYM_CONTAINER(XAnimInfo);

 public:
  explicit XAnimInfo(uint32_t id = c_class.GetId()) : XContainer(id) {}

  bool GetHasAnimatedAlpha() const { return m_bHasAnimatedAlpha; }
  void SetHasAnimatedAlpha(bool value) { m_bHasAnimatedAlpha = value; }
  bool GetHasAnimatedColor() const { return m_bHasAnimatedColor; }
  void SetHasAnimatedColor(bool value) { m_bHasAnimatedColor = value; }

 private:
  bool m_bHasAnimatedAlpha = false;
  bool m_bHasAnimatedColor = false;
};
