// A player met in an online lobby, kept in the current profile's gamer
// list.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(GamerData);
ZYM_DECLARE_SUBTYPE(GamerData);

class GamerData : public XContainer {
  ZYM_CONTAINER(GamerData);

 public:
  explicit GamerData(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetName() const { return m_Name; }
  void SetName(const XString& value) { m_Name = value; }

 private:
  XString m_Name;
};
