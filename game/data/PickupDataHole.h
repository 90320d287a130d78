// The pickups of one hole, one pick record per pickup in the hole's pickup
// order.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/PickupDataPick.h"

ZYM_DECLARE_CLASS(PickupDataHole);
ZYM_DECLARE_SUBTYPE(PickupDataHole);

class PickupDataHole : public XContainer {
  ZYM_CONTAINER(PickupDataHole);

 public:
  explicit PickupDataHole(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The array fields: read directly, edited copy-on-write (ZymMF).
  ZymMF<PickupDataPick*> m_Picks;
};
