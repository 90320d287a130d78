// A core that visits only the child of the group whose index is
// SelectedChild; an index at or past the number of children visits nothing.
#pragma once

#include "XS/XCore.h"

ZYM_DECLARE_CLASS(XChildSelector);

class XChildSelector : public XCore {
  ZYM_CONTAINER(XChildSelector);

 public:
  explicit XChildSelector(uint32_t id = c_class.GetId()) : XCore(id) {}

  uint32_t GetSelectedChild() const { return m_nSelectedChild; }
  void SetSelectedChild(uint32_t index) { m_nSelectedChild = index; }

 private:
  uint32_t m_nSelectedChild = 0;
};
