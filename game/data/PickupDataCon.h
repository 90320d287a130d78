// The root of a profile's pickup records: one record per course, each
// holding one per hole, each holding one per pickup.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/PickupDataCource.h"

ZYM_DECLARE_CLASS(PickupDataCon);
ZYM_DECLARE_SUBTYPE(PickupDataCon);

class PickupDataCon : public XContainer {
  ZYM_CONTAINER(PickupDataCon);

 public:
  explicit PickupDataCon(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The array fields: read directly, edited copy-on-write (ZymMF).
  ZymMF<PickupDataCource*> m_Courses;
};
