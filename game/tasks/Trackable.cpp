/*
 * Keeps the table that turns ids into trackables, filled by construction and amended by TakeID.
 */
#include "tasks/Trackable.h"

Trackable* Trackable::sm_TrackableArray[Trackable::kMaxTrackables] = {};
uint32_t Trackable::sm_TrackableCount = 0;

Trackable::Trackable() {
  if (sm_TrackableCount == 0)
    for (Trackable*& p : sm_TrackableArray) p = nullptr;
  // After id 511 the count is 512, so the next id is 0 and the count becomes 1, which wraps
  // without clearing the table.
  uint32_t id = sm_TrackableCount < kMaxTrackables ? sm_TrackableCount : 0;
  m_uID = id;
  sm_TrackableArray[id] = this;
  sm_TrackableCount = id + 1;
  m_uReserved = 0;
  m_Position = XVector3{0.0f, 0.0f, 0.0f};
}

void Trackable::ResetIDs() { sm_TrackableCount = 0; }

Trackable* Trackable::GetObjectFromID(uint32_t id) { return id < kMaxTrackables ? sm_TrackableArray[id] : nullptr; }

bool Trackable::TakeID(uint32_t id) {
  if (id >= kMaxTrackables) return false;
  if (id != m_uID) {
    // After a wrap the old slot may belong to a newer trackable.
    if (m_uID < kMaxTrackables && sm_TrackableArray[m_uID] == this) sm_TrackableArray[m_uID] = nullptr;
    sm_TrackableArray[id] = this;
  }
  m_uID = id;
  return true;
}
