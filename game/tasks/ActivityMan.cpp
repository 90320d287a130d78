/*
 * Keeps the live activities packed at the front of a fixed table, with m_nCount marking where they
 * end. Register appends an entry and hands out a handle, Unregister and Reregister find the entry
 * by that handle, and GetTrackableObjects turns the stored ids into objects at the time of the
 * call. Storing ids rather than pointers lets the whole table go into a snapshot and come back.
 */
#include "tasks/ActivityMan.h"

#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"

ZYM_DEFINE_CLASS_FULL(ActivityMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7F16C4B2,
                      0xE85A, 0x4391, 0xBC07, 0x58D2A61E9F3C);
ZYM_INTERFACE_MAP(ActivityMan, ZYM_INTERFACE(IXSerializable));

ActivityMan* ActivityMan::c_pTheInstance = nullptr;
// Static, so a new manager or a call to Initialize carries on from the last handle.
uint32_t ActivityMan::s_ActiveHandleID = 0;

ActivityMan::ActivityMan() : m_nCount(0) {
  for (Activity& a : m_Activities) a = Activity{0, 0, 0};
  for (Trackable*& p : m_pTracked) p = nullptr;
  c_pTheInstance = this;
}

ActivityMan::~ActivityMan() {
  // A newer manager may already have taken the pointer, and then it is left alone.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void ActivityMan::Initialize() {
  for (Activity& a : m_Activities) a = Activity{0, 0, 0};
  m_nCount = 0;
}

int32_t ActivityMan::LogicUpdate(uint32_t) { return 16; }
void ActivityMan::CleanUp() {}
void ActivityMan::CustomSnapshot() {}
void ActivityMan::CustomRestore() {}
void ActivityMan::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  TaskObject::CompareSnaps(pFirst, pSecond);
}

int32_t ActivityMan::Register(const char*, uint32_t level, Trackable* pObject) {
  // Tested before the counter moves, so a refusal uses up no handle.
  if (m_nCount >= kMaxActivities) return -1;
  // After 2^32 registrations the counter wraps; 0 (an empty slot) and
  // 0xFFFFFFFF (a refusal, -1) are never handed out.
  do ++s_ActiveHandleID;
  while (s_ActiveHandleID == 0 || s_ActiveHandleID == 0xFFFFFFFFu);
  m_Activities[m_nCount] = Activity{s_ActiveHandleID, level, pObject ? (int32_t)pObject->GetID() : kNoObject};
  ++m_nCount;
  return (int32_t)s_ActiveHandleID;
}

uint32_t ActivityMan::Unregister(uint32_t handle) {
  for (uint32_t i = 0; i < m_nCount; ++i) {
    if (m_Activities[i].m_uHandle != handle) continue;
    --m_nCount;
    // The last live entry fills the gap: with handles 5, 6, 7 in slots 0 to 2, removing 5 leaves
    // 7, 6. When the removed entry is itself the last, it is copied onto itself and then cleared
    // below.
    m_Activities[i] = m_Activities[m_nCount];
    m_Activities[m_nCount] = Activity{0, 0, kNoObject};
    return 1;
  }
  return 0;
}

void ActivityMan::Reregister(uint32_t handle, uint32_t trackableId) {
  // The test comes before the decrement, so the unsigned index runs from m_nCount - 1 down to 0
  // and an empty list makes no pass.
  for (uint32_t i = m_nCount; i-- > 0;)
    if (m_Activities[i].m_uHandle == handle) {
      m_Activities[i].m_nTrackedObject = (int32_t)trackableId;
      return;
    }
}

// At most one pointer is written per live slot, so m_pTracked cannot overflow. An object followed
// by two activities appears twice.
Trackable** ActivityMan::GetTrackableObjects(uint32_t minLevel, uint32_t& count) {
  count = 0;
  for (uint32_t i = 0; i < m_nCount; ++i) {
    const Activity& a = m_Activities[i];
    if (a.m_nTrackedObject == kNoObject || a.m_uLevel < minLevel) continue;
    // An id outside the table, or an entry cleared by a reset, tracks
    // nothing.
    if (Trackable* p = Trackable::GetObjectFromID((uint32_t)a.m_nTrackedObject)) m_pTracked[count++] = p;
  }
  return m_pTracked;
}

uint32_t ActivityMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  // All 32 slots are written, unused ones too, so the record length does not depend on the count.
  for (const Activity& a : m_Activities) {
    n += out.PutU32(a.m_uHandle);
    n += out.PutU32(a.m_uLevel);
    n += out.PutS32(a.m_nTrackedObject);
  }
  n += out.PutU32(m_nCount);
  return n + TaskObject::SnapshotTo(out);
}

uint32_t ActivityMan::RestoreFrom(SnapshotReader& in) {
  // Read into locals first: the table and the count are replaced together, and only when applying
  // with no failure, so a bad value found here leaves both as they were.
  Activity activities[kMaxActivities];
  uint32_t count;
  uint32_t n = 0;
  for (Activity& a : activities) {
    n += in.GetU32(a.m_uHandle);
    n += in.GetU32(a.m_uLevel);
    n += in.GetS32(a.m_nTrackedObject);
    // A trackable id, or none.
    if (a.m_nTrackedObject < kNoObject || a.m_nTrackedObject >= (int32_t)Trackable::kMaxTrackables) in.Fail();
  }
  n += in.GetU32(count);
  if (count > kMaxActivities) in.Fail();
  if (in.IsApplying() && !in.IsFailed()) {
    for (uint32_t i = 0; i < kMaxActivities; ++i) m_Activities[i] = activities[i];
    m_nCount = count;
  }
  return n + TaskObject::RestoreFrom(in);
}

uint32_t ActivityMan::GetDataSize() { return kRecordSize + TaskObject::GetDataSize(); }
