// ActivityMan: the registry of live activities. An activity is something in
// a running game that must end before the turn may move on (a ball in
// flight, an explosion, a creature jumping); whoever starts one registers
// it and unregisters it when it is over. The turn logic, the computer
// player and the tutorials wait until the list is empty, and the cameras
// follow the tracked objects of the activities that are important enough.
//
// At most 32 activities are live, in slots 0 to count - 1 in no particular
// order: removing one moves the last into its slot. Handles come from a
// run-wide counter that is never reset, so they only grow (on wrapping, 0
// and 0xFFFFFFFF are skipped). The list is part
// of every whole-game snapshot: 32 entries of handle, level and tracked
// object (three 32-bit values each), the count, then TaskObject's byte, 389
// bytes whatever the count.
#pragma once

#include <cstdint>

#include "tasks/BaseManager.h"

class Trackable;

ZYM_DECLARE_CLASS(ActivityMan);

class ActivityMan : public BaseManager {
  ZYM_CLASS_EX(ActivityMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxActivities = 32;
  // Tracked-object value of an activity that follows nothing.
  static constexpr int32_t kNoObject = -1;
  static constexpr uint32_t kRecordSize = kMaxActivities * 12 + 4;

  struct Activity {
    uint32_t m_uHandle;
    uint32_t m_uLevel;
    int32_t m_nTrackedObject;
  };

  static ActivityMan* c_pTheInstance;
  // The last handle handed out.
  static uint32_t s_ActiveHandleID;

  ActivityMan();
  ~ActivityMan() override;

  // Registers an activity of the level that follows the trackable (or
  // nothing); returns its handle, or -1 when 32 are live. The description
  // names the registrant and is not kept.
  int32_t Register(const char* pDescription, uint32_t level, Trackable* pObject);
  // Removes the activity with the handle; returns 1 when one was removed,
  // 0 when none has the handle.
  uint32_t Unregister(uint32_t handle);
  // Moves the activity with the handle (searched from the last slot back)
  // onto the trackable id.
  void Reregister(uint32_t handle, uint32_t trackableId);
  // The objects tracked by live activities of at least the level, in slot
  // order; the list stays valid until the next call.
  Trackable** GetTrackableObjects(uint32_t minLevel, uint32_t& count);

  uint32_t GetCount() const { return m_nCount; }
  const Activity& GetActivity(uint32_t slot) const { return m_Activities[slot]; }

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

 private:
  Activity m_Activities[kMaxActivities];
  uint32_t m_nCount;
  Trackable* m_pTracked[kMaxActivities];
};
