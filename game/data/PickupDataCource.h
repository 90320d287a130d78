// The pickups of one course, one record per hole.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/PickupDataHole.h"

ZYM_DECLARE_CLASS(PickupDataCource);
ZYM_DECLARE_SUBTYPE(PickupDataCource);

class PickupDataCource : public XContainer {
  ZYM_CONTAINER(PickupDataCource);

 public:
  explicit PickupDataCource(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The array fields: read directly, edited copy-on-write (ZymMF).
  ZymMF<PickupDataHole*> m_Holes;
};
