// GasPumpRound: the poison cloud of the gas pump (weapon 21). The cloud is
// a set of up to 200 puffs that grows by one puff per pump tick: a new puff
// buds off a random puff, 6 units away, carrying on that puff's drift with
// some randomness, only into free air and never within 5 units of another
// puff. Every creature but the shooter within 7 units of a new puff is
// poisoned. After 120 ticks the cloud fades and the round ends. While the
// cloud lives two "Gas" activities hold the turn and track the corners of
// its bounding box.
//
// Snapshot record (5061 bytes): ticks left, steps to the next tick, puffs,
// spread, the 200 puff positions and drifts, the second tracked point (id,
// reserved word, position), both activity handles, the box's corners; then
// the round base's 193.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "battle/DirectFireRound.h"
#include "tasks/Trackable.h"

ZYM_DECLARE_CLASS(GasPumpRound);

class XSpriteSetInstance;

class GasPumpRound : public DirectFireRound {
  ZYM_CLASS_EX(GasPumpRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 21;
  static constexpr uint32_t kMaxPuffs = 200;
  static constexpr int32_t kPumpTicks = 120;
  static constexpr uint32_t kTriesPerTick = 100;
  static constexpr uint32_t kVentAngles = 30;
  static constexpr float kVentStep = 0.10471976f;
  static constexpr float kBudDistance = 6.0f;
  static constexpr float kMinPuffDistanceSq = 25.0f;
  static constexpr float kPoisonRadius = 7.0f;
  static constexpr float kDriftKept = 0.9f;
  static constexpr float kSpreadLoss = 0.7f;
  static constexpr uint32_t kActivityLevel = 3;
  static constexpr uint32_t kAlphaStep = 5;
  static constexpr uint32_t kOwnRecordSize = 4868;
  static constexpr uint32_t kNumGraphicSizes = 8;
  static const float kfGasCloudGraphicSize[kNumGraphicSizes];

  GasPumpRound();
  ~GasPumpRound() override;

  // The base's step (following the weapon), then the cloud's; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // The base's; the "GasCloud" sprite set of 200 sprites, hidden.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  // The sprite set hidden until the next shot's first puff.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 5061.
  uint32_t GetDataSize() override;
  // The base's; 120 ticks, no puffs, every sprite of size 0.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  // Shows puff i (outside a simulation) and poisons the creatures within 7
  // units of it, except the current one.
  void PlaceCloudGraphic(uint32_t i);

  // "GasPumpFuel", limited to the 200 puffs the cloud can hold.
  static uint32_t Fuel();

  XSpriteSetInstance* GetSprites() const { return m_pCloudSprites.Get(); }
  Trackable& GetCloudTracker() { return m_CloudTracker; }

  int32_t m_PumpTicksLeft = kPumpTicks;
  int32_t m_StepsToNextTick = 0;
  uint32_t m_NumPuffs = 0;
  float m_Spread = 1.0f;
  XVector3 m_aPuffPositions[kMaxPuffs] = {};
  XVector3 m_aPuffDrift[kMaxPuffs] = {};
  Trackable m_CloudTracker;
  int32_t m_CloudActivity = -1;
  int32_t m_CloudMaxActivity = -1;
  XVector3 m_CloudMin = {0.0f, 0.0f, 0.0f};
  XVector3 m_CloudMax = {0.0f, 0.0f, 0.0f};
  uint8_t m_AnimFrame = 0;

 private:
  // The first puff at the vent the aim finds free; the activities.
  void StartCloud();
  // One tick's budding.
  void Bud();
  void Animate();
  void UnregisterActivities();
  void ShowSprites(bool bShow);

  ZymPtr<XSpriteSetInstance> m_pCloudSprites;
};
