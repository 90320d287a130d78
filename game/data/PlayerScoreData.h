// One player's or team's line on a golf score card: the name shown on the
// card and one hole record per hole, in hole order.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/HoleScoreData.h"

ZYM_DECLARE_CLASS(PlayerScoreData);
ZYM_DECLARE_SUBTYPE(PlayerScoreData);

class PlayerScoreData : public XContainer {
  ZYM_CONTAINER(PlayerScoreData);

 public:
  explicit PlayerScoreData(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetName() const { return m_Name; }
  void SetName(const XString& value) { m_Name = value; }

  // The array fields: read directly, edited copy-on-write (ZymMF).
  ZymMF<HoleScoreData*> m_HoleData;

 private:
  XString m_Name;
};
