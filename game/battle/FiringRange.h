// FiringRange: the one manager of the artillery practice mode. The game
// start creates it in that mode only. From the pause menu the player places
// practice targets and dummy creatures with the target cursor, turns the
// wind in quarter steps between -1 and 1, and raises or lowers the water;
// while one of these actions runs a one-line tip shows at the top of the
// screen and the range reads the pad itself. The game's wind is the range's
// while it exists.
//
// Snapshot record (2 bytes): the snapshot byte, then TaskObject's byte. The
// wind, the mode, the dummies and the targets are not recorded: a restore
// sets them back to their start instead.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "input/GamePad.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(FiringRange);

class IXResourceInstance;
class Plob;

class FiringRange : public BaseManager {
  ZYM_CLASS_EX(FiringRange, XEntityClass);

 public:
  enum eMode : int32_t {
    kModeAddTargets = 0,
    kModeAddDummies = 1,
    kModeAdjustWater = 2,
    kModeAdjustWind = 3,
    kModeIdle = 4,
  };
  static constexpr uint32_t kDataSize = 2;
  static constexpr uint32_t kMaxDummies = 16;
  static constexpr uint32_t kMaxTargets = 8;
  // Wind and water steps and limits.
  static constexpr float kWindStep = 0.25f;
  static constexpr float kMaxWind = 1.0f;
  static constexpr float kWaterStep = 0.25f;
  static constexpr float kWaterBelowCreature = 4.0f;
  // A target is placed this far below the cursor (its volume's raise, half
  // height and the weapon manager's lift).
  static constexpr float kTargetDrop = 8.0f;
  static constexpr float kDummyDrop = 2.5f;
  static constexpr int32_t kDummyHealth = 255;
  // The boxes a placement must find free: half sizes and raise above the
  // cursor, for a target and a dummy; and the reach of the body search.
  static constexpr float kTargetHalfSize = 3.0f;
  static constexpr float kTargetRaise = 4.5f;
  static constexpr float kDummyHalfWidth = 1.25f;
  static constexpr float kDummyHalfHeight = 2.5f;
  static constexpr float kDummyRaise = 2.5f;
  static constexpr float kBodySearchRadius = 5.0f;
  // Removing dummies wakes what rests on them.
  static constexpr uint32_t kProdClasses = 0x9ffe;
  static constexpr float kProdRadius = 10.0f;
  static constexpr float kDummyParkedAt = 9999.99f;
  // The pad bits read.
  static constexpr uint32_t kPadUp = 0x08;
  static constexpr uint32_t kPadRight = 0x10;
  static constexpr uint32_t kPadDown = 0x20;
  static constexpr uint32_t kPadLeft = 0x40;
  static constexpr uint32_t kPadTriangle = 0x200;
  static constexpr uint32_t kPadCircle = 0x400;
  // The tip text: width, size, layer and place.
  static constexpr float kTipWidth = 400.0f;
  static constexpr float kTipSize = 15.0f;
  static constexpr uint8_t kTipLayer = 33;

  static FiringRange* c_pTheInstance;

  FiringRange();
  ~FiringRange() override;

  // ---- Task operations -------------------------------------------------
  // The cursor's result, the camera's water zoom, the placing modes' work.
  int32_t LogicUpdate(uint32_t time) override;
  // The range's own pad; water, wind and removals by mode.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;
  // The tip text (hidden), the dummies (made once, named, put away), idle.
  void Initialize() override;
  // The creature manager, while it exists, removes the dummies.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // Idle with no wind, no dummies out and no targets.
  void PreRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- The pause menu's actions --------------------------------------------
  void AddTargets();
  void AddDummies();
  void AdjustWind();
  void AdjustWater();
  void HideTipText();

  // ---- The range -------------------------------------------------------------
  // Whether the box a target (mode 0) or a dummy (mode 1) would take at the
  // cursor holds land or a body; false in the other modes.
  bool InCollision() const;
  // Every dummy out wakes what rests on it and is put away.
  void RemoveDummyPlobs();
  // A targeted weapon or utility in hand is put down (weapon 0), the cursor
  // ends and a targeting turn returns to its play.
  void CancelTargetedWeapons();
  // CancelTargetedWeapons, then persistent targeting.
  void StartSelecting();
  void Update_AddTargets();
  void Update_AddDummies();

  int32_t GetMode() const { return m_iMode; }
  float GetWind() const { return m_fWind; }
  bool IsTipActive() const { return m_bTipActive != 0; }
  bool IsTipShown() const { return m_bTipShown; }
  const XString& GetTipText() const { return m_sTipText; }
  uint32_t GetNumDummies() const { return m_uNumDummies; }
  Plob* GetDummy(uint32_t index) const { return index < m_uNumDummies ? m_Dummies[index] : nullptr; }

  // ---- Fields ---------------------------------------------------------------
  uint8_t m_uSnapshotByte = 0;
  int32_t m_iMode = kModeIdle;
  int32_t m_iLastCursorResult = 0;
  uint8_t m_bTipActive = 0;
  float m_fWind = 0.0f;
  Plob* m_Dummies[kMaxDummies] = {};
  uint32_t m_uNumDummies = 0;
  GamePad m_Pad;

 private:
  // Starts an action: mode, tip active and the tip's text shown.
  void StartAction(int32_t mode, const char* pTipKey);
  // Back to idle with the tip gone.
  void EndAction();
  void ShowTip(const char* pKey);
  void SetTipVisible(bool bVisible);
  static bool IsTargetedWeapon(int64_t id);

  ZymPtr<IXResourceInstance> m_pTipText;
  XString m_sTipText;
  bool m_bTipShown = false;
};
