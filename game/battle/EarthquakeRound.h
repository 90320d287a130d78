// EarthquakeRound: the earthquake of weapon 28, a round without a body in
// play (it neither moves, collides nor cuts land). From its reset until its
// end time it shakes the camera and, through the theme background, the
// creatures standing on the landscape, and holds the turn with its
// "Earthquake" activity; at the end time the camera gets its zoom back and
// the round ends. The weapon manager keeps one.
//
// Snapshot record (205 bytes): the shaking byte and three reserved bytes,
// end time, activity handle, then the round base's 193. The camera's saved
// zoom is not part of it.
#pragma once

#include <cstdint>

#include "golf/Round.h"

ZYM_DECLARE_CLASS(EarthquakeRound);

class EarthquakeRound : public Round {
  ZYM_CLASS_EX(EarthquakeRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 28;
  static constexpr uint32_t kActivityLevel = 1;
  static constexpr uint32_t kQuakeZoomLevel = 2;
  static constexpr float kShakeSettled = 1e-5f;
  static constexpr uint32_t kOwnRecordSize = 12;

  EarthquakeRound();
  ~EarthquakeRound() override;

  // The quake's step (not the round base's: no fuse, water, fall or
  // lifetime); returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Nothing, not even the base's.
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  // The base's, then the round's own sound released.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 205.
  uint32_t GetDataSize() override;
  // The base's; the end time from "EarthquakeDuration"; the camera zooms
  // out; the "Earthquake" activity holds the turn.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  bool IsShaking() const { return m_bShaking != 0; }

  uint8_t m_bShaking = 0;
  uint32_t m_uEndTime = 0;
  int32_t m_iActivity = -1;
  uint32_t m_uSavedZoom = 0;

 private:
  void UnregisterActivity();
};
