// InteractiveObjCannon: the course's cannon (course object type 4). It
// catches the golf ball, lets the player charge a shot with the action
// button on the golf power bar (held and released, or with the team's
// tap-tap scheme rising by itself until the next press), and fires the ball
// from its exit point along the line from its enter point (a "Coffin"
// cannon: from its "Hand" locator) at a speed from the ball's shot powers
// and the charged power. After the shot it settles its "Aim" clip and
// closes, holding the turn until it has.
//
// Snapshot record (637 bytes, little-endian): cannon state, last update
// time, power, aim time, the tap-tap byte and three zero bytes, the
// reserved word; then the interactive object's 613-byte record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/InteractiveObj.h"

ZYM_DECLARE_CLASS(InteractiveObjCannon);

class BaseSound;

class InteractiveObjCannon : public InteractiveObj {
  ZYM_CLASS_EX(InteractiveObjCannon, XEntityClass);

 public:
  enum eCannonState : uint32_t {
    kState_Idle = 0,
    kState_Captured = 1,
    kState_Ready = 2,
    kState_Charging = 3,
    kState_Fired = 4,
    kState_Settling = 5,
    kState_Closing = 6,
    kState_Last = kState_Closing
  };

  // The cannon's own words and the whole record.
  static constexpr uint32_t kOwnSize = 24;
  static constexpr uint32_t kDataSize = kOwnSize + InteractiveObj::kDataSize;
  // The charging sound: "PowerUp" of the "Misc" bank, looping.
  static constexpr uint32_t kPowerUpSound = 56;
  static constexpr uint32_t kPowerUpBank = 16;
  // The classes the cannon's box ignores besides the base's (4 and 128).
  static constexpr uint32_t kCannonMaskOff = 132;
  // The fired ball ignores these classes.
  static constexpr uint32_t kFiredBallMaskOff = 0x400000;
  // The achievement a capture awards ("THE_UTILIZER").
  static constexpr uint32_t kAchievementUtilizer = 20;

  InteractiveObjCannon();
  ~InteractiveObjCannon() override;

  // ---- Task operations -------------------------------------------------
  // The object's step, then the cannon's sequence; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The object's start, the cannon's clips and charging sound; idle, at
  // rest.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Refuses a state above 6, a power outside 0..1, an aim time that is
  // negative or not finite, a tap-tap byte other than 0 or 1 or non-zero
  // padding, and a state that disagrees with the recorded active flag
  // (held from the capture to the shot).
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Kind operations -------------------------------------------------
  using InteractiveObj::Activate;
  uint32_t GetType() override { return kType_Cannon; }
  // Ready, charging or just fired.
  bool IsPoweringUp() override;
  // The object's capture, then the charge is reset, the tap-tap scheme of
  // the current creature's team taken, the ball control shown and the
  // achievement awarded.
  void Activate(Round* pRound) override;
  // The object's release, then the ball control hidden unless it should
  // stay, and the power bar hidden.
  void Deactivate() override;

  // Plays "Fire", sends the held ball from the exit point at the launch
  // velocity, bursts the effect there and releases the ball.
  void Fire();
  // The direction from the enter point (or the "Hand" locator of a
  // "Coffin") to the exit point times the ball's minimum shot power plus
  // the power times the power-up club's scaler times its maximum.
  XVector3 CalculateLaunchVelocity();

  uint32_t GetCannonState() const { return m_uCannonState; }
  float GetPower() const { return m_fPower; }
  float GetAimTime() const { return m_fAimTime; }
  bool IsTapTap() const { return m_bTapTap; }
  uint32_t GetLastUpdateTime() const { return m_uLastUpdateTime; }
  BaseSound* GetPowerUpSound() const { return m_pPowerUpSound.Get(); }

 protected:
  // The charging step of state 3.
  void Charge(bool bPressed);
  // Fires by the button or at full power: the button's record reset, the
  // sounds stopped, the bar emptied, the shot, and the activity held until
  // the cannon has closed.
  void FireFromCharge();
  // The ball control element pressed in its button area, or the manager's
  // pad holding the action button.
  static bool IsActionPressed();
  bool IsCoffin() const;
  // The mesh plays nothing or its idle clip (true without a mesh).
  bool IsMeshAtRest() const;

  uint32_t m_uCannonState = kState_Idle;
  uint32_t m_uLastUpdateTime = 0;
  float m_fPower = 0.0f;
  float m_fAimTime = 0.0f;
  bool m_bTapTap = false;
  uint32_t m_uReserved = 0;
  uint32_t m_uAimClip = kNone;
  uint32_t m_uPowerUpClip = kNone;
  uint32_t m_uFireClip = kNone;
  uint32_t m_uCloseClip = kNone;
  ZymPtr<BaseSound> m_pPowerUpSound;
};
