// The collected state of one pickup placed on a hole: the pickup's
// identifier (0 until the hazard manager gives it one) and whether it has
// been collected.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(PickupDataPick);
ZYM_DECLARE_SUBTYPE(PickupDataPick);

ZYM_DECLARE_SUBTYPE(PickupCollectedStatus);

// Whether a pickup has been collected; written as a 32-bit value.
enum PickupCollectedStatus : uint32_t { kNotCollected = 0, kRecentlyCollected = 1, kCollected = 2 };

class PickupDataPick : public XContainer {
  ZYM_CONTAINER(PickupDataPick);

 public:
  explicit PickupDataPick(uint32_t id = c_class.GetId()) : XContainer(id) {}

  unsigned int Getid() const { return m_nId; }
  void Setid(unsigned int value) { m_nId = value; }
  PickupCollectedStatus GetStatus() const { return m_eStatus; }
  void SetStatus(PickupCollectedStatus value) { m_eStatus = value; }

 private:
  unsigned int m_nId = 0;
  PickupCollectedStatus m_eStatus = kNotCollected;
};
